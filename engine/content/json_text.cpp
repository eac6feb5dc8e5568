/*
 * Parses JSON text in two passes over the same input. The first streams it through DepthCheck,
 * which stores no values and stops at the first syntax error or level too deep; only text that
 * gets through is parsed again into a document.
 */
#include "engine/content/json_text.h"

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
        // The limit itself is allowed: with a maximum of 2, "[[" passes and a third bracket is
        // refused. Returning false makes the library stop scanning, and `problem` carries the
        // reason out.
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
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        problem = e.what();
        if (auto end = problem.find("] "); problem.starts_with("[") && end != std::string::npos) problem.erase(0, end + 2);
        return false;
    }
};

}  // namespace

std::optional<json> parseJsonText(std::string_view text, int maxDepth, std::string& problem) {
    DepthCheck check(maxDepth);
    if (!json::sax_parse(text, &check) || !check.problem.empty()) {
        problem = check.problem.empty() ? "malformed JSON" : check.problem;
        return std::nullopt;
    }
    // This call would throw on malformed text, but the first pass has already accepted the same
    // text, so syntax errors are reported through `problem` instead.
    return json::parse(text);
}

}  // namespace eng
