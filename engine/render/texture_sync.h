#pragma once
// Textures are generated and changed on the game thread; the render thread gets a copy
// of each with the first frame that uses it, and again whenever it changes.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/render_frame.h"
#include "engine/render/texture_library.h"

namespace eng {

class TextureSync {
public:
    // Puts into the frame the textures it uses that the GPU lacks at their current version.
    void addTo(RenderFrame& frame, TextureLibrary& library);
    void reset() { sent_.clear(); }  // a new GPU has none

private:
    std::unordered_map<std::string, std::uint64_t> sent_;  // name → the version sent
};

}  // namespace eng
