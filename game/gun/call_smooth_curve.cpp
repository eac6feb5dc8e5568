#include "game/gun/call_smooth_curve.h"

#include "game/gun/smooth_curve.h"

namespace rotline {

void Call_SmoothCurve::onStart() {
    points = Smooth_Curve::MakeSmoothCurve(points, 3);
    // The line keeps its own count: a line too short for the curve is an error line here.
    for (std::size_t i = 0; i < points.size(); ++i) linerender->setPosition(i, points[i]);
}

}  // namespace rotline
