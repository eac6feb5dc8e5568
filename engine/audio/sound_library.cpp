/*
 * Hands out one shared clip per recipe file. A request turns the name into a path and looks it up
 * in a process-wide map under a lock; on a miss it reads the recipe, tries the disk cache and
 * synthesises last. Failures are stored like successes, with their error lines, so a bad or absent
 * recipe is tried once and stays failed until forget() empties the map.
 */
#include "engine/audio/sound_library.h"

#include <map>
#include <mutex>

#include "engine/audio/sound_cache.h"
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

// By file, so worlds reading other content folders never share a recipe's clip.
struct Clips {
    std::mutex lock;
    std::map<std::filesystem::path, Entry> byFile;
};

Clips& clips() {
    static Clips all;
    return all;
}

// From the sound cache when this recipe was made before, else made and kept there.
std::shared_ptr<const SoundClip> make(const nlohmann::json& recipe, const std::string& name, const std::string& file,
                                      std::vector<std::string>& errors) {
    const std::filesystem::path folder = soundCacheDir();
    // The recipe is dumped from its parsed form, so spacing in the file does not alter the key,
    // while a changed value does.
    const std::uint64_t key = soundKey(name, recipe.dump());
    if (auto kept = readCachedSound(folder, key, name)) return kept;
    auto made = synthesize(recipe, name, file, errors);
    if (made) writeCachedSound(folder, key, *made);
    return made;
}

}  // namespace

std::shared_ptr<const SoundClip> SoundLibrary::clip(const std::string& name, std::vector<std::string>& errors) {
    const auto file = contentDir() / "sounds" / (name + ".json");
    Clips& all = clips();
    // Held through reading and synthesis too, so two threads asking for the same new sound make it
    // once; the second waits.
    std::lock_guard guard(all.lock);
    auto it = all.byFile.find(file);
    if (it == all.byFile.end()) {
        Entry entry;
        std::error_code ec;  // a name too long for the file system is just not there
        if (!std::filesystem::exists(file, ec)) entry.errors.push_back("no sound recipe named '" + name + "'");
        else if (auto recipe = readJsonFile(file, entry.errors)) entry.clip = make(*recipe, name, file.string(), entry.errors);
        it = all.byFile.emplace(file, std::move(entry)).first;
    }
    // Stored errors are repeated to every caller, not just the one that caused the load.
    errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
    return it->second.clip;
}

void SoundLibrary::forget() {
    Clips& all = clips();
    std::lock_guard guard(all.lock);
    // Clips already handed out live on through their shared pointers.
    all.byFile.clear();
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
