#include "game/gun/gun_sounds.h"

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "game/gun/fire_button.h"

namespace rotline {

void Gun_Sounds::Fire() {
    if (!fireButtonHeld()) {
        playHere(Fire_Clip);
        return;
    }
    if (FastAudioClip.empty()) return;
    // A burst held from the first shot has no remembered place yet: the gun's own will do.
    eng::Vec3 at = mytranform ? mytranform->position() : transform().position();
    eng::Audio::current().playClipAtPoint(FastAudioClip, at);
}

void Gun_Sounds::Reload() { playHere(Reload_Clip); }

void Gun_Sounds::playHere(const eng::SoundRef& clip) {
    if (clip.empty()) return;
    mytranform = &transform();
    eng::Audio::current().playClipAtPoint(clip, transform().position());
}

}  // namespace rotline
