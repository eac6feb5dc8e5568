/*
 * Each frame both look components add axis input times sensitivity() to an angle they keep, clamp
 * it, and ease the local rotation towards startRotation turned by that angle. Input moves the
 * target at once and the transform follows over later frames. LookBase::onStart must run first,
 * since the targets are built on startRotation.
 */
#include "game/player/look.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/player/aim_aids.h"
#include "game/progress/player_options.h"

namespace rotline {
namespace {

// One wrap by a full turn before the clamp, so a ±360 range never stops the turning.
float clampAngle(float angle, float min, float max) {
    // 370 becomes 10, but 725 becomes 365 and is then clamped, as only one turn is taken off.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

}  // namespace

void LookBase::onStart() { startRotation = transform().localRotation(); }

float LookBase::turnPerUnit(bool aiming) const {
    const PlayerOptions& options = PlayerOptions::current();
    const float speed = aiming ? aimSens * options.real("opt.aimSensitivity") : normalSens * options.real(sensitivityOption());
    // The inversion covers aiming as well, since it is applied after the speed is chosen.
    return invertible() && options.flag("opt.invertY") ? -speed : speed;
}

float LookBase::sensitivity() const { return turnPerUnit(eng::Input::current().button("Aim")) * aimAssistFactor(); }

// No kick is accumulated anywhere, so the smoothing factor of the turn stays at 1.
void LookBase::turnTowards(eng::Quat target) {
    // A share of the remaining turn, not a fixed step: with smoothFactor 2 and a frame of 0.02 s
    // it is a quarter.
    float fraction = eng::Time::deltaTime() * 25 / smoothFactor;
    transform().setLocalRotation(eng::Quat::slerp(transform().localRotation(), target, fraction));
}

void LookBase::toggleCursorOnEscape() {
    eng::Input& input = eng::Input::current();
    if (!input.keyDown(eng::Key::Escape)) return;
    stop = !stop;
    input.setCursorLocked(!stop);
    input.setCursorVisible(stop);
}

void playerrotate::onFrame() {
    toggleCursorOnEscape();
    rotationX = clampAngle(rotationX + eng::Input::current().axis("Mouse X") * sensitivity(), minimumX, maximumX);
    eng::Quat target = startRotation * eng::Quat::angleAxis(rotationX, eng::Vec3::up());
    if (climbing) {
        target = eng::Quat::lookRotation(ladderforward);
        // Rebasing on the ladder's facing and zeroing the angle throws away mouse input made while
        // climbing, and lets the turn go on from that facing afterwards without a jump.
        startRotation = target;
        rotationX = 0;
    }
    turnTowards(target);
}

// A level opens at the player's field of view rather than easing into it from the scene's.
void camerarotate::onStart() {
    LookBase::onStart();
    if (auto* camera = getComponent<eng::Camera>())
        camera->fieldOfView = static_cast<float>(PlayerOptions::current().whole("opt.fieldOfView"));
}

void camerarotate::onFrame() {
    toggleCursorOnEscape();
    const eng::Input& input = eng::Input::current();
    rotationY += input.axis("Mouse Y") * sensitivity();
    // The sway goes into rotationY itself, so it moves the real aim; holding Aim stops it.
    if (!input.button("Aim")) rotationY += std::sin(static_cast<float>(eng::Time::time())) * 0.01f;
    rotationY = clampAngle(rotationY, minimumY, maximumY);
    turnTowards(startRotation * eng::Quat::angleAxis(rotationY, -eng::Vec3::right()));
    // Keeps only the tilt, so no turn or roll builds up on the view.
    transform().setLocalEulerAngles({transform().localEulerAngles().x, 0, 0});
}

// The kick raises the stored angle without a clamp here; the next onFrame limits it and eases the
// view there.
void camerarotate::dorecoil(float recoil) { rotationY += eng::Time::deltaTime() * recoil * 20; }

}  // namespace rotline
