#pragma once
#include <vector>

#include "engine/core/describe.h"
#include "engine/render/line_renderer.h"

namespace rotline {

// Shows a smooth curve through its control points with a line renderer.
class Call_SmoothCurve : public eng::Component {
public:
    std::vector<eng::Vec3> points;
    eng::Ref<eng::LineRenderer> linerender;
    eng::Color color1{1, 0.92f, 0.016f, 1};
    eng::Color color2{1, 0, 0, 1};

    void onStart() override;

    static void describe(eng::Describe<Call_SmoothCurve>& d) {
        d.field("points", &Call_SmoothCurve::points)
            .field("linerender", &Call_SmoothCurve::linerender)
            .field("color1", &Call_SmoothCurve::color1)
            .field("color2", &Call_SmoothCurve::color2);
    }
};

}  // namespace rotline
