// libFuzzer target: a cross-promotion feed body through the feed reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/net/json_records.h"
#include "game/ads/pop_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        rotline::readFeed(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const eng::JsonRecordError&) {
    }
    return 0;
}
