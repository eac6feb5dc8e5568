#pragma once
// Textures by name. Every texture the game ships is generated here at first use, so
// the content needs no image files; fonts add their atlases under their own names.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
    int border = 0;                  // the corner size, in pixels, of a sliced image
    std::uint64_t version = 1;       // bumped when the pixels change, so the GPU copy follows
};

class TextureLibrary {
public:
    static TextureLibrary& instance();

    // The named texture; an unknown name logs one error line and reads as magenta.
    const Pixels& get(std::string_view name);
    bool has(std::string_view name) const;
    void put(std::string name, Pixels pixels);

    static const char* const kMissing;

private:
    TextureLibrary();
    std::unordered_map<std::string, Pixels> textures_;
};

}  // namespace eng
