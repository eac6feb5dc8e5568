#pragma once
#include <filesystem>

namespace eng {

// Where shipped content is read from: the source tree's content/ by default,
// overridable for installed builds and tests.
const std::filesystem::path& contentDir();
void setContentDir(std::filesystem::path dir);

// $XDG_DATA_HOME/rotline (or ~/.local/share/rotline): where the player's progress lives.
std::filesystem::path defaultDataDir();

}  // namespace eng
