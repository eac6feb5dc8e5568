/*
 * Finds clips and controllers by name and hands out shared pointers to one const instance per
 * file. Both kinds go through cached, which reads a file the first time it is asked for and keeps
 * the value with its errors, so later calls repeat the same outcome. Reading a controller looks up
 * its clips in the same library, under the same lock. The lookups without an error list log a
 * failure, and the check functions turn it into a message.
 */
#include "engine/anim/anim_library.h"

#include <map>
#include <mutex>

#include "engine/anim/clip_reader.h"
#include "engine/content/json_file.h"
#include "engine/content/paths.h"
#include "engine/core/log.h"

namespace eng {

namespace {

template <class T>
struct Entry {
    // Null when the file is missing or could not be read; the errors are handed out whether or not
    // there is a value.
    std::shared_ptr<const T> value;
    std::vector<std::string> errors;
};

// Controllers read clips while holding the lock, so it must be re-entrant.
std::recursive_mutex& lock() {
    static std::recursive_mutex m;
    return m;
}

// By file, so worlds reading other content folders never share what they read.
template <class T>
using Cache = std::map<std::filesystem::path, Entry<T>>;

// Messages are appended to errors, which is not cleared first, so a caller can gather those of
// several lookups.
template <class T, class Read>
std::shared_ptr<const T> cached(Cache<T>& cache, const char* folder, const std::string& name, std::vector<std::string>& errors,
                                Read read) {
    const auto file = contentDir() / "anim" / folder / (name + ".json");
    // Held during the read too, so two threads that ask for the same new file parse it once.
    std::lock_guard guard(lock());
    auto it = cache.find(file);
    if (it == cache.end()) {
        // A failure is stored like a success, so a file added or mended later is not picked up
        // while the process runs.
        Entry<T> entry;
        std::error_code ec;  // a name too long for the file system is just not there
        if (!std::filesystem::exists(file, ec)) {
            entry.errors.push_back(std::string("no ") + folder + " file named '" + name + "'");
        } else if (auto document = readJsonFile(file, entry.errors)) {
            entry.value = read(*document, file.string(), entry.errors);
        }
        it = cache.emplace(file, std::move(entry)).first;
    }
    errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
    return it->second.value;
}

template <class T>
std::shared_ptr<const T> logged(std::shared_ptr<const T> (*find)(const std::string&, std::vector<std::string>&),
                                const std::string& name) {
    std::vector<std::string> errors;
    auto found = find(name, errors);
    // Only the first error is logged, to keep a failure to one line.
    if (!found) logError("anim: [" + name + "] " + (errors.empty() ? "not found" : errors.front()));
    return found;
}

// Empty text means the name is good. A missing clip run gives "unknown clip 'run'; no clips file
// named 'run'".
std::string checkText(const std::vector<std::string>& errors, bool found, const std::string& what) {
    if (found) return "";
    std::string text = "unknown " + what;
    for (const auto& e : errors) text += "; " + e;
    return text;
}

}  // namespace

std::shared_ptr<const Clip> AnimLibrary::clip(const std::string& name, std::vector<std::string>& errors) {
    static Cache<Clip> cache;
    return cached(cache, "clips", name, errors, [&](const nlohmann::json& doc, const std::string& file, auto& errs) {
        return readClip(doc, name, file, errs);
    });
}

std::shared_ptr<const Controller> AnimLibrary::controller(const std::string& name, std::vector<std::string>& errors) {
    static Cache<Controller> cache;
    return cached(cache, "controllers", name, errors, [&](const nlohmann::json& doc, const std::string& file, auto& errs) {
        // Uses the overload that collects errors, so a clip's problems go into the list the reader
        // passes instead of straight to the log.
        ClipLookup lookup = [](const std::string& clipName, std::vector<std::string>& e) {
            return AnimLibrary::clip(clipName, e);
        };
        return readController(doc, name, file, lookup, errs);
    });
}

std::shared_ptr<const Clip> AnimLibrary::clip(const std::string& name) { return logged<Clip>(&AnimLibrary::clip, name); }

std::shared_ptr<const Controller> AnimLibrary::controller(const std::string& name) {
    return logged<Controller>(&AnimLibrary::controller, name);
}

std::string ClipKind::check(const std::string& name) {
    std::vector<std::string> errors;
    bool found = AnimLibrary::clip(name, errors) != nullptr;
    return checkText(errors, found, "clip '" + name + "'");
}

std::string ControllerKind::check(const std::string& name) {
    std::vector<std::string> errors;
    bool found = AnimLibrary::controller(name, errors) != nullptr;
    return checkText(errors, found, "controller '" + name + "'");
}

}  // namespace eng
