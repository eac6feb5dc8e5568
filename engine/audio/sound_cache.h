#pragma once
// Synthesised sounds kept on disk between runs, by the hash of their name and recipe, so
// a level's load reads its sounds instead of making them again. The world's folder for
// them is set by the roof ("<data>/soundcache"); without one nothing is kept.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/sound_clip.h"
#include "engine/core/world.h"

namespace eng {

class SoundCacheFolder : public Service {
public:
    explicit SoundCacheFolder(World&) {}
    std::filesystem::path dir;
};

// The running world's folder; empty without one.
std::filesystem::path soundCacheDir();

// What the clip of `name` made from `recipeText` is kept under: a change to either,
// or to the synthesis (kSynthesisVersion), makes a new key.
std::uint64_t soundKey(const std::string& name, const std::string& recipeText);

// Null when the folder holds no intact clip under the key.
std::shared_ptr<const SoundClip> readCachedSound(const std::filesystem::path& folder, std::uint64_t key, const std::string& name);
// Written aside and renamed; a folder that cannot be written is one warning and no file.
void writeCachedSound(const std::filesystem::path& folder, std::uint64_t key, const SoundClip& clip);

}  // namespace eng
