#pragma once
#include "engine/core/describe.h"
#include "engine/ui/image.h"
#include "game/health/health_display.h"

namespace rotline {

// A red edge round the screen that beats while the player's health is low, faster and
// stronger the nearer it is to the end.
class LowHealthPulse : public eng::Component {
public:
    eng::Ref<HealthDisplay> health;
    eng::Ref<eng::ui::Image> image;
    int below = 30;     // health at or under which it beats
    float rate = 1.2f;  // beats a second at `below`
    float strength = 0.5f;

    void onLateFrame() override;

    static void describe(eng::Describe<LowHealthPulse>& d) {
        d.field("health", &LowHealthPulse::health)
            .field("image", &LowHealthPulse::image)
            .field("below", &LowHealthPulse::below)
            .field("rate", &LowHealthPulse::rate)
            .field("strength", &LowHealthPulse::strength);
    }

private:
    float phase_ = 0;
};

}  // namespace rotline
