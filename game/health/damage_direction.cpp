/*
 * Turns the point a hit came from into one of four screen edges and fades that edge out.
 * ShowHitFrom only refills a timer in left_; onFrame runs the timers down and writes each image's
 * alpha, both using the index order of images().
 */
#include "game/health/damage_direction.h"

#include <cmath>

#include "engine/core/time.h"
#include "game/progress/player_options.h"

namespace rotline {

eng::Ref<DamageDirection> DamageDirection::instance;

void DamageDirection::onCreate() { instance = this; }

// Quarters of the turn around the view: ahead, right, behind, left.
void DamageDirection::ShowHitFrom(eng::Vec3 source) {
    if (!PlayerOptions::current().flag("opt.damageDirection")) return;
    eng::Vec3 towards = view->inverseTransformDirection(source - view->position());
    const float degrees = std::atan2(towards.x, towards.z) * eng::kRadToDeg;
    int quarter = static_cast<int>(std::lround(degrees / 90.0f));
    // C++ keeps the sign in %, so 4 is added: a hit from the left is -90 degrees, rounds to -1 and
    // becomes 3, the slot of Left.
    quarter = ((quarter % 4) + 4) % 4;
    left_.at(static_cast<std::size_t>(quarter)) = showTime;
}

void DamageDirection::onFrame() {
    const auto shown = images();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        left_[i] = std::max(0.0f, left_[i] - eng::Time::deltaTime());
        if (shown[i]) shown[i]->color.a = showTime > 0 ? strength * left_[i] / showTime : 0;
    }
}

}  // namespace rotline
