/*
 * Samples a Bézier curve at evenly spaced parameters. An empty input gives m = 0, so the loop that
 * uses n - 1 never runs.
 */
#include "game/gun/smooth_curve.h"

#include <algorithm>
#include <cmath>

namespace rotline {

std::vector<eng::Vec3> Smooth_Curve::MakeSmoothCurve(const std::vector<eng::Vec3>& arrayToCurve, float smoothness) {
    smoothness = std::max(smoothness, 1.0f);
    std::size_t n = arrayToCurve.size();
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    std::size_t m = n * static_cast<std::size_t>(std::nearbyint(smoothness));
    std::vector<eng::Vec3> curve;
    curve.reserve(m);
    for (std::size_t k = 0; k < m; ++k) {
        // A single sample would divide by zero, so it takes the start of the curve.
        float t = m == 1 ? 0.0f : static_cast<float>(k) / static_cast<float>(m - 1);
        std::vector<eng::Vec3> p = arrayToCurve;
        // Each pass blends neighbours and shortens the row by one until p[0] is the curve point;
        // four points take three passes.
        for (std::size_t j = n - 1; j >= 1; --j)
            for (std::size_t i = 0; i < j; ++i) p.at(i) = (1 - t) * p.at(i) + t * p.at(i + 1);
        curve.push_back(p.at(0));
    }
    return curve;
}

}  // namespace rotline
