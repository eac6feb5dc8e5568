#include "game/ads/pop_records.h"

#include "engine/net/json_records.h"

namespace rotline {

using eng::json_records::read;

void readRecord(const nlohmann::json& j, Bundle& out) {
    read(j, "Id", out.Id);
    read(j, "BundleName", out.BundleName);
    read(j, "GameName", out.GameName);
}

void readRecord(const nlohmann::json& j, PopUp& out) {
    read(j, "Id", out.Id);
    read(j, "Sort", out.Sort);
    read(j, "GameName", out.GameName);
    read(j, "PlayStoreLink", out.PlayStoreLink);
    read(j, "Image", out.Image);
    read(j, "Active", out.Active);
    read(j, "Clicks", out.Clicks);
    read(j, "Bundles", out.Bundles);
}

root readFeed(std::string_view body) {
    // The body is parsed on its own and then put in the wrapper, so a body such as
    // `[], "pops": [...]` is malformed rather than a second key of the wrapper.
    nlohmann::json pops = eng::parseJsonLimited(body, eng::kMaxJsonDepth - 1);
    if (!pops.is_array()) throw eng::JsonRecordError("the feed is not a list");
    root r;
    read(nlohmann::json{{"pops", std::move(pops)}}, "pops", r.pops);
    return r;
}

}  // namespace rotline
