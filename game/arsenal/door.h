#pragma once
#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/core/transform.h"

namespace rotline {

// A sliding door: the player standing in its trigger presses "Action" to slide the leaf
// open by `moveposition`, and again to close it; the loop plays while the leaf moves.
class door1 : public eng::Component {
public:
    eng::Ref<eng::Transform> door;
    eng::Ref<eng::AudioSource> myAudioSource;
    eng::Ref<eng::AudioSource> myAudioSource2;
    eng::SoundRef moveSound;
    eng::SoundRef actionsound;
    bool canOpen = true;
    float speed = 2;
    eng::Vec3 moveposition;
    eng::Vec3 oldposition;
    eng::Vec3 currentposition;
    eng::Vec3 startposition;
    float doorvelocity = 0;
    bool opendoor = false;

    void onStart() override;
    void onFrame() override;
    void onTriggerStay(eng::Collider& other) override;

    static void describe(eng::Describe<door1>& d) {
        d.field("door", &door1::door)
            .field("myAudioSource", &door1::myAudioSource)
            .field("myAudioSource2", &door1::myAudioSource2)
            .field("moveSound", &door1::moveSound)
            .field("actionsound", &door1::actionsound)
            .field("canOpen", &door1::canOpen)
            .field("speed", &door1::speed)
            .field("moveposition", &door1::moveposition)
            .field("oldposition", &door1::oldposition)
            .field("currentposition", &door1::currentposition)
            .field("startposition", &door1::startposition)
            .field("doorvelocity", &door1::doorvelocity)
            .field("opendoor", &door1::opendoor);
    }

private:
    double playerStayedAt_ = -1;  // engine time of the last step the player stood inside
    bool stuck_ = false;
};

}  // namespace rotline
