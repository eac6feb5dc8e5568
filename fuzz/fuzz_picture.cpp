// libFuzzer target: downloaded picture bytes through the checked PNG and JPEG decoders
// and the shrink to the size a picture is shown at.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/net/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::DecodedImage image = eng::decodeImage(std::string_view(reinterpret_cast<const char*>(data), size));
    if (image.error.empty()) eng::shrinkToFit(std::move(image.pixels), 64, 48);
    return 0;
}
