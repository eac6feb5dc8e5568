#include "game/arsenal/door.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"

namespace rotline {
namespace {

// Stays arrive with the physics steps, the press with the frame: a stay this recent
// still counts as standing in the doorway.
constexpr double kStayCounts = 0.1;

}  // namespace

void door1::onStart() {
    oldposition = currentposition = startposition = door->localPosition();
    // A leaf with nowhere to go, or no speed to get there, would stand still or run
    // away backwards; it stays shut and the level's author hears of it once.
    stuck_ = moveposition.sqrLength() == 0 || speed <= 0;
    if (stuck_) eng::logWarn("door1: [" + object().path() + "] has no opening to move to or no speed, it stays shut");
}

void door1::onFrame() {
    if (stuck_) return;
    currentposition = door->localPosition();
    doorvelocity = (currentposition - oldposition).length();
    const eng::Vec3 target = opendoor ? startposition + moveposition : startposition;
    door->setLocalPosition(eng::moveTowards(currentposition, target, speed * eng::Time::deltaTime()));
    if (doorvelocity == 0) {
        myAudioSource->stop();
    } else if (!myAudioSource->isPlaying()) {
        myAudioSource->clip = moveSound;
        myAudioSource->loop = true;
        myAudioSource->play();
    }
    oldposition = currentposition;

    const bool inside = playerStayedAt_ >= 0 && eng::Time::time() - playerStayedAt_ <= kStayCounts;
    if (inside && canOpen && eng::Input::current().buttonDown("Action")) {
        myAudioSource2->playOneShot(actionsound);
        opendoor = !opendoor;
    }
}

void door1::onTriggerStay(eng::Collider& other) {
    if (other.object().compareTag("Player")) playerStayedAt_ = eng::Time::time();
}

}  // namespace rotline
