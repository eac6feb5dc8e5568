#pragma once
// The shipped sounds, synthesised once from the running world's sounds/NAME.json (or
// read from the sound cache, when the world has one) and shared by every world that
// reads the same file.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.h"

namespace eng {

class SoundLibrary {
public:
    // Null, with `errors` extended, when there is no such recipe or it is not valid.
    static std::shared_ptr<const SoundClip> clip(const std::string& name, std::vector<std::string>& errors);
    // Null with one error line in the log.
    static std::shared_ptr<const SoundClip> clip(const std::string& name);
    // Drops the clips held in memory, as a fresh start of the game does (for benchmarks).
    static void forget();
};

}  // namespace eng
