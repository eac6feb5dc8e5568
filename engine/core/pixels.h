#pragma once
// A picture in memory: what textures, screenshots and downloaded images are made of.
#include <cstdint>
#include <vector>

namespace eng {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
    int border = 0;                  // the corner size, in pixels, of a sliced image
    std::uint64_t version = 1;       // bumped when the pixels change, so the GPU copy follows
};

}  // namespace eng
