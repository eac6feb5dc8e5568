#pragma once
// Downloaded pictures are untrusted: PNG and JPEG only, the size checked against
// kMaxImageSide as soon as the header is read, and any decoder warning is a failure.
#include <string>
#include <string_view>

#include "engine/core/pixels.h"

namespace eng {

inline constexpr int kMaxImageSide = 4096;

struct DecodedImage {
    Pixels pixels;      // RGBA, rows from the top
    std::string error;  // empty when the picture decoded
};

DecodedImage decodeImage(std::string_view bytes);

// The picture itself when it fits, else shrunk to fit keeping its shape, each pixel the
// average of the block it covers.
Pixels shrinkToFit(Pixels pixels, int maxWidth, int maxHeight);

}  // namespace eng
