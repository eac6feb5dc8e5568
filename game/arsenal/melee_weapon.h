#pragma once
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "game/arsenal/raycastfire.h"

namespace rotline {

// A firearm's melee attachment: on "melee" it swings and strikes a moment later
// through the short ray of the hit-scan component on `rayfirer`.
class meleeWeapon : public eng::Component {
public:
    eng::SoundRef attackSound;
    eng::Ref<eng::AudioSource> myAudioSource;
    std::vector<eng::ClipRef> attackAnims;
    eng::Ref<eng::Transform> rayfirer;
    eng::Ref<raycastfire> weaponfirer;
    eng::Ref<eng::Animation> myanimation;
    float firedelay = 0;

    void melee();

    static void describe(eng::Describe<meleeWeapon>& d) {
        d.field("attackSound", &meleeWeapon::attackSound)
            .field("myAudioSource", &meleeWeapon::myAudioSource)
            .field("attackAnims", &meleeWeapon::attackAnims)
            .field("rayfirer", &meleeWeapon::rayfirer)
            .field("weaponfirer", &meleeWeapon::weaponfirer)
            .field("myanimation", &meleeWeapon::myanimation)
            .field("firedelay", &meleeWeapon::firedelay)
            .op("melee", &meleeWeapon::melee);
    }

private:
    eng::Sequence strikeAfter(float delay);
};

}  // namespace rotline
