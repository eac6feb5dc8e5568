#include "engine/audio/sound_library.h"

#include <map>
#include <mutex>

#include "engine/audio/sound_recipe.h"
#include "engine/content/json_file.h"
#include "engine/content/paths.h"
#include "engine/core/asset_ref.h"
#include "engine/core/log.h"

namespace eng {

namespace {

struct Entry {
    std::shared_ptr<const SoundClip> clip;
    std::vector<std::string> errors;
};

}  // namespace

std::shared_ptr<const SoundClip> SoundLibrary::clip(const std::string& name, std::vector<std::string>& errors) {
    // By file, so worlds reading other content folders never share a recipe's clip.
    static std::mutex lock;
    static std::map<std::filesystem::path, Entry> cache;
    const auto file = contentDir() / "sounds" / (name + ".json");
    std::lock_guard guard(lock);
    auto it = cache.find(file);
    if (it == cache.end()) {
        Entry entry;
        std::error_code ec;  // a name too long for the file system is just not there
        if (!std::filesystem::exists(file, ec)) entry.errors.push_back("no sound recipe named '" + name + "'");
        else if (auto recipe = readJsonFile(file, entry.errors))
            entry.clip = synthesize(*recipe, name, file.string(), entry.errors);
        it = cache.emplace(file, std::move(entry)).first;
    }
    errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
    return it->second.clip;
}

std::shared_ptr<const SoundClip> SoundLibrary::clip(const std::string& name) {
    std::vector<std::string> errors;
    auto found = clip(name, errors);
    if (!found) logError("audio: [" + name + "] " + (errors.empty() ? "not found" : errors.front()) + ", playing nothing");
    return found;
}

std::string SoundKind::check(const std::string& name) {
    std::vector<std::string> errors;
    if (SoundLibrary::clip(name, errors)) return "";
    std::string text = "unknown sound '" + name + "'";
    for (const auto& e : errors) text += "; " + e;
    return text;
}

}  // namespace eng
