/*
 * Each frame turns the raw axes into a velocity relative to the body's own facing, hands it to the
 * rigid body fetched at start, and copies Hp to the slider.
 */
#include "game/player/player_move_sscript.h"

#include "engine/core/transform.h"
#include "engine/input/input.h"

namespace rotline {

void PlayerMoveSscript::onStart() { rbody = getComponent<eng::Rigidbody>(); }

void PlayerMoveSscript::onFrame() {
    const eng::Input& input = eng::Input::current();
    eng::Vec3 local{input.axisRaw("Horizontal") * moveforce, 0, input.axisRaw("Vertical") * moveforce};
    rbody->setVelocity(transform().transformDirection(local));
    HpBar->setValue(static_cast<float>(Hp));
}

}  // namespace rotline
