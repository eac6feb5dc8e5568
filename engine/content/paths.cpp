/*
 * Works out where shipped content is read from and where player data goes; a running world's
 * ContentFolder service takes precedence over the default content folder.
 */
#include "engine/content/paths.h"

#include <cstdlib>

namespace eng {

const std::filesystem::path& defaultContentDir() {
    static const std::filesystem::path dir = [] {
        std::error_code failed;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", failed);
        // Without a readable link the path is relative, so it depends on the working directory.
        if (failed) return std::filesystem::path("content");
        // One parent drops the file name, the next the bin folder: /opt/game/bin/app leads to
        // /opt/game/share/rotline/content.
        return exe.parent_path().parent_path() / "share" / "rotline" / "content";
    }();
    return dir;
}

const std::filesystem::path& contentDir() {
    // Found, never created: a lookup may come while the world walks its services.
    const ContentFolder* folder = World::exists() ? World::current().findService<ContentFolder>() : nullptr;
    return folder ? folder->dir : defaultContentDir();
}

std::filesystem::path defaultDataDir() {
    // A variable set to an empty string counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "rotline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "rotline";
    return std::filesystem::current_path() / "rotline-data";
}

}  // namespace eng
