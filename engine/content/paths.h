#pragma once
#include <filesystem>

#include "engine/core/world.h"

namespace eng {

// share/rotline/content beside the executable's bin/ folder: the build tree and the
// install are laid out alike.
const std::filesystem::path& defaultContentDir();

// Where a world reads its shipped content: the default, or --content-dir.
class ContentFolder : public Service {
public:
    explicit ContentFolder(World&) {}
    std::filesystem::path dir = defaultContentDir();
};

// The running world's folder (the default without one). Main thread only: a loader's
// worker gets the folder in its job.
const std::filesystem::path& contentDir();

// $XDG_DATA_HOME/rotline (or ~/.local/share/rotline): where the player's progress lives.
std::filesystem::path defaultDataDir();

}  // namespace eng
