#include "engine/content/paths.h"

#include <cstdlib>

namespace eng {

namespace {

// share/rotline/content beside the executable's bin/ folder, in the build tree as installed.
std::filesystem::path besideExecutable() {
    std::error_code failed;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return "content";
    return exe.parent_path().parent_path() / "share" / "rotline" / "content";
}

std::filesystem::path& contentDirSetting() {
    static std::filesystem::path dir = besideExecutable();
    return dir;
}

}  // namespace

const std::filesystem::path& contentDir() { return contentDirSetting(); }
void setContentDir(std::filesystem::path dir) { contentDirSetting() = std::move(dir); }

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "rotline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "rotline";
    return std::filesystem::current_path() / "rotline-data";
}

}  // namespace eng
