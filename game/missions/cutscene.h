/*
 * Declares components that steer a cut-scene by setting animator speed and flags. A speed of 0
 * freezes an animator in its pose, and the timed sequences set it back to 1 after their wait. The
 * flag names, such as "walk" and "run", must match those in the animators.
 */
#pragma once
// The mission cut-scene's three helpers: the camera on its recorded path, the boy, and
// the soldier's scene. Their operations are called from events on the clips' timelines.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/physics/rigidbody.h"

namespace rotline {

// Held still from onCreate on; the sequence begun in onStart releases it.
class m1cam : public eng::Component {
public:
    eng::Ref<eng::Animator> anim;
    // Inside this class the name means this scene object, not the class `boy` declared below.
    eng::Ref<eng::SceneObject> boy;
    eng::Ref<eng::Animator> boyanim;

    eng::Sequence wait();
    // Freezes the camera for 5 seconds, then releases it and sets "run" on the boy; "start2"
    // follows 3 seconds later, 8 after the call.
    eng::Sequence wait2();
    eng::Sequence enableboy();

    void onCreate() override;
    void onStart() override;

    static void describe(eng::Describe<m1cam>& d) {
        d.field("anim", &m1cam::anim)
            .field("boy", &m1cam::boy)
            .field("boyanim", &m1cam::boyanim)
            .op("wait", &m1cam::wait)
            .op("wait2", &m1cam::wait2)
            .op("enableboy", &m1cam::enableboy);
    }

private:
    // Ends by setting the speed to 1, whatever it was before the call.
    eng::Sequence holdStill(double seconds);
};

class boy : public eng::Component {
public:
    eng::Ref<eng::Animator> anim;

    void stop();

    static void describe(eng::Describe<boy>& d) { d.field("anim", &boy::anim).op("stop", &boy::stop); }
};

class MissionAnimation1 : public eng::Component {
public:
    eng::Ref<eng::AudioSource> fire;
    eng::Ref<eng::SceneObject> soldier;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::Rigidbody> Door;

    void Stopwalk();
    // Sets "next" as well as "walk", whereas Playwalk2 sets "walk" alone.
    void PlayWalk();
    void Playwalk2();
    // Freezes the animator for 5 seconds, then lets it run and calls Playwalk2.
    eng::Sequence wait();
    // Waits 2 seconds, then pushes the door along this object's own forward direction and turns
    // its gravity on, so the object's facing decides where the door flies.
    eng::Sequence Hits();
    void StopEveryThing();
    void StopAnim();

    void onStart() override;

    static void describe(eng::Describe<MissionAnimation1>& d) {
        d.field("fire", &MissionAnimation1::fire)
            .field("soldier", &MissionAnimation1::soldier)
            .field("anim", &MissionAnimation1::anim)
            .field("Door", &MissionAnimation1::Door)
            .op("Stopwalk", &MissionAnimation1::Stopwalk)
            .op("PlayWalk", &MissionAnimation1::PlayWalk)
            .op("Playwalk2", &MissionAnimation1::Playwalk2)
            .op("wait", &MissionAnimation1::wait)
            .op("Hits", &MissionAnimation1::Hits)
            .op("StopEveryThing", &MissionAnimation1::StopEveryThing)
            .op("StopAnim", &MissionAnimation1::StopAnim);
    }
};

}  // namespace rotline
