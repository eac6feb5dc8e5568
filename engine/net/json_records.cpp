/*
 * Builds a JSON document from text and copies single fields out of it into typed variables,
 * throwing JsonRecordError when text, type or range is wrong. Each read looks its key up first and
 * touches the output only after the checks pass, so a missing key or a failed check leaves the
 * caller's value standing.
 */
#include "engine/net/json_records.h"

#include "engine/content/json_text.h"

namespace eng {
namespace {

using json = nlohmann::json;

// The pointer refers into j and is valid only while j lives unchanged.
const json* member(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

[[noreturn]] void wrongType(const char* key, const char* expected) {
    throw JsonRecordError(std::string("\"") + key + "\" is not " + expected);
}

template <class Int>
void readInteger(const json& j, const char* key, Int& out) {
    const json* v = member(j, key);
    if (!v) return;
    using Limits = std::numeric_limits<Int>;
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // int64 range would be misread there. Reading 3000000000 into an int32 throws here; 1.0 is a
    // float and is refused as not an integer.
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(Limits::max())) throw JsonRecordError(std::string("\"") + key + "\" is out of range");
        out = static_cast<Int>(u);
    } else if (v->is_number_integer()) {
        auto i = v->get<std::int64_t>();
        if (i < Limits::min() || i > Limits::max()) throw JsonRecordError(std::string("\"") + key + "\" is out of range");
        out = static_cast<Int>(i);
    } else {
        wrongType(key, "an integer");
    }
}

}  // namespace

json parseJsonLimited(std::string_view text, int maxDepth) {
    std::string problem;
    std::optional<json> document = parseJsonText(text, maxDepth, problem);
    if (!document) throw JsonRecordError(problem);
    return std::move(*document);
}

namespace json_records {

void read(const json& j, const char* key, bool& out) {
    if (const json* v = member(j, key)) {
        if (!v->is_boolean()) wrongType(key, "true or false");
        out = v->get<bool>();
    }
}

void read(const json& j, const char* key, std::int32_t& out) { readInteger(j, key, out); }
void read(const json& j, const char* key, std::int64_t& out) { readInteger(j, key, out); }

void read(const json& j, const char* key, std::string& out) {
    if (const json* v = member(j, key)) {
        if (!v->is_string()) wrongType(key, "a text");
        out = v->get<std::string>();
    }
}

}  // namespace json_records
}  // namespace eng
