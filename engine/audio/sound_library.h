#pragma once
// The shipped sounds, synthesised once from the running world's sounds/NAME.json and
// shared by every world that reads the same file.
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
};

}  // namespace eng
