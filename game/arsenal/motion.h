#pragma once
#include "engine/core/describe.h"
#include "engine/core/transform.h"

namespace eng {
struct ControllerHit;
}

namespace rotline {

// On a weapon holder: the weapon lags against the turning of `root` and settles back.
class gunsway : public eng::Component {
public:
    eng::Ref<eng::Transform> root;
    float speed = 3;
    float x = 0;
    float y = 0;
    float oldY = 0;
    float oldX = 0;

    void onStart() override;
    void onFrame() override;

    static void describe(eng::Describe<gunsway>& d) {
        d.field("root", &gunsway::root)
            .field("speed", &gunsway::speed)
            .field("x", &gunsway::x)
            .field("y", &gunsway::y)
            .field("oldY", &gunsway::oldY)
            .field("oldX", &gunsway::oldX);
    }
};

// Beside the player's character controller: loose bodies it walks into slide away
// level with the ground; one it steps down onto stays put.
class pushbodies : public eng::Component {
public:
    float pushPower = 2;

    static constexpr float kSteepestPush = -0.3f;

    void onControllerHit(const eng::ControllerHit& hit) override;

    static void describe(eng::Describe<pushbodies>& d) { d.field("pushPower", &pushbodies::pushPower); }
};

// Turns smoothly to face `target`, after everything has moved this frame.
class smoothLookAt : public eng::Component {
public:
    eng::Ref<eng::Transform> target;
    float damping = 6;

    void onLateFrame() override;

    static void describe(eng::Describe<smoothLookAt>& d) {
        d.field("target", &smoothLookAt::target).field("damping", &smoothLookAt::damping);
    }
};

// Removes its object `waitTime` seconds after it starts: debris, spent effects.
class waitAndDestroy : public eng::Component {
public:
    float waitTime = 5;

    void onStart() override;

    static void describe(eng::Describe<waitAndDestroy>& d) { d.field("waitTime", &waitAndDestroy::waitTime); }
};

}  // namespace rotline
