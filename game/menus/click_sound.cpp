/*
 * Gives a menu component its own audio source and plays clips through it; playClick needs a source
 * that is set.
 */
#include "game/menus/click_sound.h"

namespace rotline {

eng::Ref<eng::AudioSource> addClickSource(eng::Component& owner) {
    auto& source = owner.object().addComponent<eng::AudioSource>();
    // Silent until playClick has given it a clip.
    source.playOnAwake = false;
    source.spatial = false;
    return eng::Ref<eng::AudioSource>(&source);
}

void playClick(const eng::Ref<eng::AudioSource>& source, const eng::SoundRef& clip) {
    source->clip = clip;
    source->play();
}

}  // namespace rotline
