/*
 * Saves and loads RGBA pictures through libpng's simplified API, four bytes to a pixel.
 */
#include "engine/render/png_file.h"

#include <png.h>

namespace eng {

bool writePng(const std::string& path, const Pixels& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr) != 0;
}

std::optional<Pixels> readPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    // Set once the header has been read, because that read fills in the file's own format.
    // PNG_IMAGE_SIZE below depends on it: 2 by 3 pixels take 24 bytes.
    png.format = PNG_FORMAT_RGBA;
    Pixels out;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return out;
}

}  // namespace eng
