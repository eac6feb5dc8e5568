#pragma once
#include <vector>

#include "engine/core/math.h"

namespace rotline {

// Bézier curves through control points, evaluated by de Casteljau's algorithm.
struct Smooth_Curve {
    // smoothness (at least 1, rounded half to even) curve points per control point, the
    // first and last on the first and last control points.
    static std::vector<eng::Vec3> MakeSmoothCurve(const std::vector<eng::Vec3>& arrayToCurve, float smoothness);
};

}  // namespace rotline
