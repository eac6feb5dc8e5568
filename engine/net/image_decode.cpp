/*
 * Turns PNG or JPEG bytes into RGBA pixels and scales down pictures that are too large for a
 * caller. The leading bytes choose the decoder; each path reads the header, checks the size, and
 * only then allocates the pixel buffer and decodes into it. Failures travel back as text in the
 * result's error field; inside the JPEG path they first leave libjpeg by longjmp. Shrinking is a
 * separate step that works on pixels already in memory.
 */
#include "engine/net/image_decode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>

#include <jpeglib.h>
#include <png.h>

namespace eng {
namespace {

// substr stops at the end of the data, so input shorter than the magic, even empty input, compares
// unequal.
bool startsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

// An empty string means the size is accepted. Both ends are inclusive: 4096 x 1 passes, 4097 x 1
// does not. This caps the RGBA buffer at 4096 * 4096 * 4 bytes, 64 MiB.
std::string sizeProblem(long width, long height) {
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        return "picture of " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1 to " +
               std::to_string(kMaxImageSide);
    return {};
}

DecodedImage decodePng(std::string_view bytes) {
    DecodedImage out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Only the header is parsed here. When this fails libpng has already released its own state,
    // so the early return needs no png_image_free.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        out.error = std::string("png: ") + image.message;
        return out;
    }
    out.error = sizeProblem(image.width, image.height);
    if (out.error.empty()) {
        // The format must be set before PNG_IMAGE_SIZE, which depends on it. libpng then converts
        // grey, palette and 16-bit pictures to four bytes a pixel, so 2 x 3 needs 24 bytes.
        image.format = PNG_FORMAT_RGBA;
        out.pixels.width = static_cast<int>(image.width);
        out.pixels.height = static_cast<int>(image.height);
        out.pixels.rgba.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, out.pixels.rgba.data(), 0, nullptr))
            out.error = std::string("png: ") + image.message;
        else if (image.warning_or_error & PNG_IMAGE_WARNING) out.error = std::string("png warning: ") + image.message;
    }
    // Needed when the size was refused and the read never finished; after a finished read there is
    // nothing left to free and the call does nothing.
    png_image_free(&image);
    return out;
}

struct JpegErrors {
    // Must stay the first member: libjpeg keeps only a pointer to mgr, and jpegFail casts it back
    // to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit never returns. The text is formatted into JpegErrors before the
// jump, so the caller can still read it afterwards.
[[noreturn]] void jpegFail(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    e->mgr.format_message(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

// Level -1 is a warning (corrupt data the decoder would paper over): fatal here.
void jpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) jpegFail(cinfo);
}

struct JpegReader {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    // Runs on each way out of decodeJpeg, also after a jump. The zeroed cinfo makes the destroy
    // harmless if creation failed early.
    ~JpegReader() { jpeg_destroy_decompress(&cinfo); }
};

// Each libjpeg phase has its own setjmp, and no C++ object with a destructor lives
// inside one, so a longjmp out of the decoder skips nothing that needs cleaning up.
bool readJpegHeader(JpegReader& r, std::string_view bytes) {
    // jpeg_std_error fills in the whole manager, so the two overrides come after it. All of this
    // precedes jpeg_create_decompress, which can itself report an error.
    r.cinfo.err = jpeg_std_error(&r.errors.mgr);
    r.errors.mgr.error_exit = jpegFail;
    r.errors.mgr.emit_message = jpegMessage;
    if (setjmp(r.errors.jump)) return false;
    jpeg_create_decompress(&r.cinfo);
    // The bytes are not copied: they must stay alive until readJpegPixels is done.
    jpeg_mem_src(&r.cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&r.cinfo, TRUE);
    return true;
}

bool readJpegPixels(JpegReader& r, unsigned char* data) {
    // A fresh jump target is required, since the one set in readJpegHeader died when that function
    // returned.
    if (setjmp(r.errors.jump)) return false;
    // Set after the header is read, which picks its own default, and before decompression starts.
    // The alpha byte is filled as opaque.
    r.cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&r.cinfo);
    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, which moves the row on: in a picture 100
        // wide, row 2 starts at byte 800.
        unsigned char* row = data + static_cast<std::size_t>(r.cinfo.output_scanline) * r.cinfo.output_width * 4;
        jpeg_read_scanlines(&r.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&r.cinfo);
    return true;
}

DecodedImage decodeJpeg(std::string_view bytes) {
    DecodedImage out;
    JpegReader r;
    if (!readJpegHeader(r, bytes)) {
        out.error = std::string("jpeg: ") + r.errors.message;
        return out;
    }
    out.error = sizeProblem(r.cinfo.image_width, r.cinfo.image_height);
    if (!out.error.empty()) return out;
    out.pixels.width = static_cast<int>(r.cinfo.image_width);
    out.pixels.height = static_cast<int>(r.cinfo.image_height);
    out.pixels.rgba.resize(static_cast<std::size_t>(out.pixels.width) * out.pixels.height * 4);
    if (!readJpegPixels(r, out.pixels.rgba.data())) {
        out.error = std::string("jpeg: ") + r.errors.message;
        // Drops the rows decoded before the failure.
        out.pixels = {};
    }
    return out;
}

}  // namespace

DecodedImage decodeImage(std::string_view bytes) {
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return decodePng(bytes);
    if (startsWith(bytes, "\xff\xd8\xff")) return decodeJpeg(bytes);
    DecodedImage out;
    out.error = "not a PNG or JPEG picture";
    return out;
}

Pixels shrinkToFit(Pixels pixels, int maxWidth, int maxHeight) {
    if (pixels.width <= maxWidth && pixels.height <= maxHeight) return pixels;
    // The smaller ratio wins so that both sides fit: 4000 x 1000 into 1000 x 500 gives 0.25 and
    // 0.5, hence 1000 x 250.
    const double scale = std::min(static_cast<double>(maxWidth) / pixels.width, static_cast<double>(maxHeight) / pixels.height);
    Pixels out;
    // At least one pixel stays on each side: a height of 2 scaled by 0.0625 would otherwise become
    // 0.
    out.width = std::max(1, static_cast<int>(pixels.width * scale));
    out.height = std::max(1, static_cast<int>(pixels.height * scale));
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    // Each pixel of the result averages the block of source pixels it covers.
    for (int y = 0; y < out.height; ++y) {
        // Neighbouring blocks share their boundary, so no row is skipped or counted twice: 5 rows
        // into 2 gives rows 0 to 1, then 2 to 4. The max keeps a block from being empty, and so
        // the count below from being zero.
        const int y0 = y * pixels.height / out.height, y1 = std::max(y0 + 1, (y + 1) * pixels.height / out.height);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = x * pixels.width / out.width, x1 = std::max(x0 + 1, (x + 1) * pixels.width / out.width);
            std::uint64_t sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += pixels.rgba[(static_cast<std::size_t>(sy) * pixels.width + sx) * 4 + c];
            const auto count = static_cast<std::uint64_t>(y1 - y0) * static_cast<std::uint64_t>(x1 - x0);
            for (int c = 0; c < 4; ++c)
                out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] = static_cast<std::uint8_t>(sum[c] / count);
        }
    }
    return out;
}

}  // namespace eng
