/*
 * Hands the world's Tweens a getter and a setter for one float of an Image, each casting the
 * Object back to the Image it was started with.
 */
#include "engine/ui/image_tweens.h"

#include "engine/ui/image.h"

namespace eng::ui {

TweenHandle tweenAlpha(Image& target, float to, float seconds) {
    return Tweens::current().property(
        target, to, seconds, [](Object& o) { return static_cast<Image&>(o).color.a; },
        [](Object& o, float a) { static_cast<Image&>(o).color.a = a; });
}

// Goes through the clamping accessors, so a value past either end stays within 0..1.
TweenHandle tweenFill(Image& target, float to, float seconds) {
    return Tweens::current().property(
        target, to, seconds, [](Object& o) { return static_cast<Image&>(o).fillAmount(); },
        [](Object& o, float amount) { static_cast<Image&>(o).setFillAmount(amount); });
}

}  // namespace eng::ui
