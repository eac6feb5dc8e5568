#include "game/menus/animationwork.h"

#include "engine/anim/tweens.h"

namespace rotline {

void Animationwork::onEnable() { eng::Tweens::current().scale(transform(), eng::Vec3::one(), 0.7f).ease(eng::Ease::OutBounce); }

void Animationwork::onDisable() {
    // A paused bounce would never resume (the next showing starts a fresh one), so it
    // is ended rather than left to pile up.
    eng::Tweens::current().kill(transform());
    transform().setLocalScale({0.51f, 0.51f, 0.51f});
}

}  // namespace rotline
