#pragma once
// Untrusted JSON into plain records. The text is first checked by a streaming pass
// that stops at kMaxJsonDepth, so no deep document is ever built or copied; then each
// record reads its fields by key, and any wrong type or out-of-range number is an
// error, never a silent truncation.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

inline constexpr int kMaxJsonDepth = 64;

struct JsonRecordError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The document, or a JsonRecordError naming the problem.
nlohmann::json parseJsonLimited(std::string_view text, int maxDepth = kMaxJsonDepth);

namespace json_records {

// A missing key leaves `out` as it is; a present one must have the right type.
void read(const nlohmann::json& j, const char* key, bool& out);
void read(const nlohmann::json& j, const char* key, std::int32_t& out);
void read(const nlohmann::json& j, const char* key, std::int64_t& out);
void read(const nlohmann::json& j, const char* key, std::string& out);

// Records provide `void readRecord(const nlohmann::json&, R&)`, found by argument lookup.
template <class R>
void read(const nlohmann::json& j, const char* key, std::vector<R>& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_array()) throw JsonRecordError(std::string("\"") + key + "\" is not an array");
    out.clear();
    for (const auto& item : *it) {
        if (!item.is_object()) throw JsonRecordError(std::string("an entry of \"") + key + "\" is not an object");
        R record{};
        readRecord(item, record);
        out.push_back(std::move(record));
    }
}

}  // namespace json_records
}  // namespace eng
