#pragma once
#include "engine/audio/audio_source.h"
#include "engine/core/asset_ref.h"

namespace rotline {

// The menus' button click: a flat (non-spatial) source on the menu component's object.
eng::Ref<eng::AudioSource> addClickSource(eng::Component& owner);
void playClick(const eng::Ref<eng::AudioSource>& source, const eng::SoundRef& clip);

}  // namespace rotline
