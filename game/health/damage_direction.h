#pragma once
#include <array>

#include "engine/core/describe.h"
#include "engine/ui/image.h"

namespace rotline {

// Red edges of the screen on the side a hit came from (ahead, behind, left or right of
// the player's view), each fading out over `showTime`.
class DamageDirection : public eng::Component {
public:
    eng::Ref<eng::Transform> view;  // the player's camera
    eng::Ref<eng::ui::Image> Left;
    eng::Ref<eng::ui::Image> Right;
    eng::Ref<eng::ui::Image> Centre;
    eng::Ref<eng::ui::Image> Behind;
    float showTime = 1.2f;
    float strength = 0.85f;

    static eng::Ref<DamageDirection> instance;

    void onCreate() override;
    void onFrame() override;
    void ShowHitFrom(eng::Vec3 source);

    static void describe(eng::Describe<DamageDirection>& d) {
        d.field("view", &DamageDirection::view)
            .field("Left", &DamageDirection::Left)
            .field("Right", &DamageDirection::Right)
            .field("Centre", &DamageDirection::Centre)
            .field("Behind", &DamageDirection::Behind)
            .field("showTime", &DamageDirection::showTime)
            .field("strength", &DamageDirection::strength);
    }

private:
    std::array<eng::Ref<eng::ui::Image>, 4> images() const { return {Centre, Right, Behind, Left}; }
    std::array<float, 4> left_{};  // seconds each image has still to show
};

}  // namespace rotline
