#pragma once
// A world's textures by name. Every texture the game ships is generated here at first
// use, so the content needs no image files; fonts add their atlases under their own names.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/pixels.h"
#include "engine/core/world.h"

namespace eng {

class TextureLibrary : public Service {
public:
    explicit TextureLibrary(World&);
    // The running world's.
    static TextureLibrary& current();

    // The named texture; an unknown name logs one error line and reads as magenta.
    const Pixels& get(std::string_view name);
    bool has(std::string_view name) const;
    void put(std::string name, Pixels pixels);

    static const char* const kMissing;

private:
    std::unordered_map<std::string, Pixels> textures_;
};

}  // namespace eng
