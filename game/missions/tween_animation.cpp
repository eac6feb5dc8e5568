/*
 * Drives one value through a chain of legs: restart sets the start value and begins the first leg,
 * and each finished leg starts the next until none are left.
 */
#include "game/missions/tween_animation.h"

#include "engine/anim/tweens.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace rotline {

void TweenAnimation::onEnable() {
    if (playOnEnable) restart();
}

void TweenAnimation::play() {
    if (!played_) restart();
}

void TweenAnimation::restart() {
    played_ = true;
    // Ends the legs still running for this component; otherwise two chains would write the same
    // value.
    eng::Tweens::current().kill(*this);
    set(from);
    // With pulses at 2 there are four legs, ending at `from`; with 0 a single leg ends at `to`.
    leg(pulses > 0 ? 2 * pulses : 1, true, delay);
}

// One way of the tween; the next one, back or out again, starts when it ends.
void TweenAnimation::leg(int left, bool out, float wait) {
    eng::Tweens::current()
        .value(*this, out ? from : to, out ? to : from, duration, [this](float v) { set(v); })
        .ease(ease)
        .delay(wait)
        .onComplete([this, left, out] {
            if (left > 1) leg(left - 1, !out, 0);
        });
}

void TweenAnimation::set(float value) {
    if (property == TweenProperty::Scale) {
        transform().setLocalScale(eng::Vec3::one() * value);
    } else if (auto* image = getComponent<eng::ui::Image>()) {
        image->color.a = value;
    }
}

}  // namespace rotline
