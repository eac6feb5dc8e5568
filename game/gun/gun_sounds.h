#pragma once
#include "engine/core/asset_ref.h"
#include "engine/core/describe.h"

namespace rotline {

// The simpler gun's fire and reload sounds, called by the events of its clips.
class Gun_Sounds : public eng::Component {
public:
    eng::SoundRef Fire_Clip;
    eng::SoundRef Reload_Clip;
    eng::SoundRef FastAudioClip;
    eng::Ref<eng::Transform> mytranform;

    void Fire();
    void Reload();

    static void describe(eng::Describe<Gun_Sounds>& d) {
        d.field("Fire_Clip", &Gun_Sounds::Fire_Clip)
            .field("Reload_Clip", &Gun_Sounds::Reload_Clip)
            .field("FastAudioClip", &Gun_Sounds::FastAudioClip)
            .field("mytranform", &Gun_Sounds::mytranform)
            .op("Fire", &Gun_Sounds::Fire)
            .op("Reload", &Gun_Sounds::Reload);
    }

private:
    void playHere(const eng::SoundRef& clip);
};

}  // namespace rotline
