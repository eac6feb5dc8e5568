/*
 * Decodes generated PNG and JPEG bytes and checks both outcomes: success leaves an empty error and
 * four bytes per pixel, failure a message and no pixels.
 */
#include <gtest/gtest.h>

#include "engine/net/image_decode.h"
#include "support/pictures.h"

namespace {

using testing_support::jpegBytes;
using testing_support::pngBytes;

TEST(ImageDecode, ReadsPngAndJpegAsRgbaOfTheirSize) {
    for (const std::string& bytes : {pngBytes(3, 2), pngBytes(3, 2, true), jpegBytes(3, 2)}) {
        eng::DecodedImage d = eng::decodeImage(bytes);
        ASSERT_EQ(d.error, "");
        EXPECT_EQ(d.pixels.width, 3);
        EXPECT_EQ(d.pixels.height, 2);
        EXPECT_EQ(d.pixels.rgba.size(), 3u * 2 * 4);
        // Byte 3 is the first pixel's alpha. JPEG stores none, so the decoder has to fill it in as
        // opaque.
        EXPECT_EQ(d.pixels.rgba[3], 255);
    }
}

TEST(ImageDecode, RefusesPicturesWiderOrTallerThanTheCap) {
    // Each side is taken one past the cap on its own; 4096 itself must still pass.
    for (const std::string& bytes : {pngBytes(4097, 1), pngBytes(1, 4097), jpegBytes(4097, 1), jpegBytes(1, 4097)}) {
        eng::DecodedImage d = eng::decodeImage(bytes);
        EXPECT_NE(d.error.find("outside 1 to 4096"), std::string::npos) << d.error;
        EXPECT_TRUE(d.pixels.rgba.empty());
    }
    EXPECT_EQ(eng::decodeImage(pngBytes(4096, 1)).error, "");
}

TEST(ImageDecode, FailsOnTruncatedOrForeignData) {
    std::string png = pngBytes(16, 16), jpeg = jpegBytes(16, 16);
    // The halved files keep their valid signatures, so they fail further in, unlike the foreign
    // header and the empty input.
    for (const std::string& bytes :
         {png.substr(0, png.size() / 2), jpeg.substr(0, jpeg.size() / 2), std::string("GIF89a...."), std::string()}) {
        eng::DecodedImage d = eng::decodeImage(bytes);
        EXPECT_NE(d.error, "");
        EXPECT_TRUE(d.pixels.rgba.empty());
    }
}

}  // namespace
