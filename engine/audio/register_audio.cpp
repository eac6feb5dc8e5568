/*
 * Adds the sound player and listener components to the given registry under fixed names.
 */
#include "engine/audio/register_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"

namespace eng {

void registerAudioComponents(Registry& registry) {
    registry.add<AudioSource>("AudioSource");
    registry.add<AudioListener>("AudioListener");
}

}  // namespace eng
