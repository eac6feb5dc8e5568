#include "game/missions/cutscene.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace rotline {

// The animator takes its first step before this component starts: hold the camera from
// the moment the film is shown.
void m1cam::onCreate() { anim->speed = 0; }

// The opening shot holds for twenty seconds before the camera sets off along its path.
void m1cam::onStart() { startSequence(holdStill(20)); }

eng::Sequence m1cam::wait() { return holdStill(3); }

eng::Sequence m1cam::wait2() {
    anim->speed = 0;
    co_await eng::wait(5);
    anim->speed = 1;
    boyanim->setBool("run", true);
    co_await eng::wait(3);
    boyanim->setBool("start2", true);
}

eng::Sequence m1cam::enableboy() {
    co_await eng::wait(3);
    boy->setActive(true);
}

eng::Sequence m1cam::holdStill(double seconds) {
    anim->speed = 0;
    co_await eng::wait(seconds);
    anim->speed = 1;
}

void boy::stop() { anim->speed = 0; }

void MissionAnimation1::onStart() { anim->setBool("walk", true); }

void MissionAnimation1::Stopwalk() { anim->setBool("walk", false); }

void MissionAnimation1::PlayWalk() {
    anim->setBool("walk", true);
    anim->setBool("next", true);
}

void MissionAnimation1::Playwalk2() { anim->setBool("walk", true); }

eng::Sequence MissionAnimation1::wait() {
    anim->speed = 0;
    co_await eng::wait(5);
    anim->speed = 1;
    Playwalk2();
}

// The push ignores the door's mass, so any door flies off its hinges alike.
eng::Sequence MissionAnimation1::Hits() {
    co_await eng::wait(2);
    Door->addForce(transform().forward() * 1000.0f, eng::ForceMode::Acceleration);
    Door->useGravity = true;
}

void MissionAnimation1::StopEveryThing() {
    anim->setBool("death", true);
    fire->play();
}

void MissionAnimation1::StopAnim() {
    anim->speed = 0;
    eng::World::current().destroy(*soldier, 7);
}

}  // namespace rotline
