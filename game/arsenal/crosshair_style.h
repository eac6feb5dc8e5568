#pragma once
#include <vector>

#include "engine/core/describe.h"

namespace rotline {

// The crosshair the player chose: the four strokes round the dot, the dot alone, or a ring round the dot.
class CrosshairStyle : public eng::Component {
public:
    std::vector<eng::Ref<eng::SceneObject>> strokes;
    eng::Ref<eng::SceneObject> dot;
    eng::Ref<eng::SceneObject> ring;

    void onFrame() override;

    static void describe(eng::Describe<CrosshairStyle>& d) {
        d.field("strokes", &CrosshairStyle::strokes).field("dot", &CrosshairStyle::dot).field("ring", &CrosshairStyle::ring);
    }
};

}  // namespace rotline
