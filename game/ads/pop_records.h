#pragma once
// The cross-promotion feed as plain records, filled by key name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace rotline {

struct Bundle {
    std::int32_t Id = 0;
    std::string BundleName;
    std::string GameName;
};

struct PopUp {
    std::int64_t Id = 0;
    std::int64_t Sort = 0;
    std::string GameName;
    std::string PlayStoreLink;
    std::string Image;
    bool Active = false;
    std::int32_t Clicks = 0;
    std::vector<Bundle> Bundles;
};

struct root {
    std::vector<PopUp> pops;
};

void readRecord(const nlohmann::json& j, Bundle& out);
void readRecord(const nlohmann::json& j, PopUp& out);

// The feed body, a bare array, read as the "pops" of a root; eng::JsonRecordError for
// anything but one array, malformed text, deep nesting, a wrong type or a number out of range.
root readFeed(std::string_view body);

}  // namespace rotline
