/*
 * Checks the limited JSON parser and the typed field reader built on its result. Malformed text, a
 * wrong type and a number out of range must all end in JsonRecordError, so a caller has one
 * exception to catch.
 */
#include <gtest/gtest.h>

#include "engine/net/json_records.h"

namespace {

using eng::JsonRecordError;
namespace records = eng::json_records;

// A depth of 2 gives "[[]]".
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonRecords, RefuseNestingDeeperThanTheLimitWithoutBuildingIt) {
    EXPECT_NO_THROW(eng::parseJsonLimited(nested(64)));
    EXPECT_THROW(eng::parseJsonLimited(nested(65)), JsonRecordError);
    // Far past the limit, so the depth must be checked during parsing, before recursion could
    // exhaust the stack.
    EXPECT_THROW(eng::parseJsonLimited(nested(1'000'000)), JsonRecordError);
}

TEST(JsonRecords, TurnEveryParseErrorIntoARecordError) {
    for (const char* text : {"", "[", "{\"a\":}", "[1e400]", "[1,]", "nul", "\"\\uZZZZ\""})
        EXPECT_THROW(eng::parseJsonLimited(text), JsonRecordError) << text;
}

TEST(JsonRecords, ReadFieldsByKeyAndLeaveMissingOnesAlone) {
    auto j = eng::parseJsonLimited(R"({"b": true, "i": -7, "l": 9000000000, "s": "x"})");
    bool b = false;
    // missing starts at 5, so a reader that zeroed absent fields would show.
    std::int32_t i = 0, missing = 5;
    std::int64_t l = 0;
    std::string s;
    records::read(j, "b", b);
    records::read(j, "i", i);
    records::read(j, "l", l);
    records::read(j, "s", s);
    records::read(j, "nope", missing);
    EXPECT_TRUE(b);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(l, 9000000000);
    EXPECT_EQ(s, "x");
    EXPECT_EQ(missing, 5);
}

TEST(JsonRecords, RefuseWrongTypesAndNumbersOutOfRange) {
    struct Case {
        const char* text;
        bool int32;
    };
    // 2147483648 and -2147483649 lie one past either end of int32, and 9223372036854775808 one
    // past int64. A null counts as a wrong type, not as a missing key.
    for (Case c : {Case{R"({"v": 2147483648})", true}, Case{R"({"v": -2147483649})", true}, Case{R"({"v": 1.5})", true},
                   Case{R"({"v": "1"})", true}, Case{R"({"v": true})", true}, Case{R"({"v": 9223372036854775808})", false},
                   Case{R"({"v": null})", false}}) {
        auto j = eng::parseJsonLimited(c.text);
        std::int32_t i = 0;
        std::int64_t l = 0;
        if (c.int32) EXPECT_THROW(records::read(j, "v", i), JsonRecordError) << c.text;
        else EXPECT_THROW(records::read(j, "v", l), JsonRecordError) << c.text;
    }
    auto j = eng::parseJsonLimited(R"({"b": 1, "s": 2})");
    bool b = false;
    std::string s;
    // The number 1 is not taken for true.
    EXPECT_THROW(records::read(j, "b", b), JsonRecordError);
    EXPECT_THROW(records::read(j, "s", s), JsonRecordError);
}

}  // namespace
