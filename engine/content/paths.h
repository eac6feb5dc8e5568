#pragma once
#include <filesystem>

namespace eng {

// Where shipped content is read from: share/rotline/content beside the executable's bin/
// folder by default (the build tree and the install are laid out alike), or --content-dir.
const std::filesystem::path& contentDir();
void setContentDir(std::filesystem::path dir);

// $XDG_DATA_HOME/rotline (or ~/.local/share/rotline): where the player's progress lives.
std::filesystem::path defaultDataDir();

}  // namespace eng
