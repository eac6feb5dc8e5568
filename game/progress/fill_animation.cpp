/*
 * Tweens the fill to its target on enable; on disable it kills the tween before emptying the
 * image, as a running tween would fill it again.
 */
#include "game/progress/fill_animation.h"

#include "engine/anim/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/image_tweens.h"

namespace rotline {

void FillAnimation::onEnable() {
    auto& image = *object().getComponent<eng::ui::Image>();
    eng::ui::tweenFill(image, amount, 0.7f).ease(eng::Ease::OutSine);
}

void FillAnimation::onDisable() {
    auto* image = object().getComponent<eng::ui::Image>();
    if (!image) return;
    eng::Tweens::current().kill(*image);
    image->setFillAmount(0);
}

}  // namespace rotline
