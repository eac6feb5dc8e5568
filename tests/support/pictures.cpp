/*
 * Encodes single-colour pictures in memory with libpng and libjpeg and returns the encoded bytes
 * as strings, so a caller needs no picture files.
 */
#include "support/pictures.h"

#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace testing_support {

std::string pngBytes(int width, int height, bool grey) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image), 255);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size, which the second call needs for a buffer
    // that fits.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::string jpegBytes(int width, int height) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One RGB row, 3 bytes a pixel, serves every scanline: a width of 4 takes 12 bytes.
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3, 120);
    while (cinfo.next_scanline < cinfo.image_height) {
        unsigned char* r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The library allocated this buffer with malloc and set its size on finishing, so the copy
    // must come before the free below.
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

}  // namespace testing_support
