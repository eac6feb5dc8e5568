#include "engine/net/json_records.h"

namespace eng {
namespace {

using json = nlohmann::json;

// Counts nesting while scanning; refusing the first level too deep ends the scan.
struct DepthCheck : nlohmann::json_sax<json> {
    int depth = 0;
    int maxDepth;
    std::string problem;

    explicit DepthCheck(int limit) : maxDepth(limit) {}
    bool open() {
        if (++depth <= maxDepth) return true;
        problem = "nesting deeper than " + std::to_string(maxDepth);
        return false;
    }
    bool close() {
        --depth;
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        problem = e.what();
        return false;
    }
};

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
    DepthCheck check(maxDepth);
    if (!json::sax_parse(text, &check) || !check.problem.empty())
        throw JsonRecordError(check.problem.empty() ? "malformed JSON" : check.problem);
    return json::parse(text);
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
