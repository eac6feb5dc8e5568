#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/random.h"

namespace {

// The numbers come from the standard's fixed generator through our own arithmetic, so
// these hold for every compiler and standard library: a seed plays the same everywhere.
TEST(Random, ASeedDrawsTheSameFirstNumbersOnEveryPlatform) {
    eng::Random r(12345);
    std::vector<int> whole;
    for (int i = 0; i < 6; ++i) whole.push_back(r.range(0, 100));
    EXPECT_EQ(whole, (std::vector<int>{35, 40, 68, 55, 57, 20}));
    std::vector<float> real;
    for (int i = 0; i < 4; ++i) real.push_back(r.range(-1.0f, 1.0f));
    EXPECT_EQ(real, (std::vector<float>{-0.942674577f, 0.377848983f, -0.0613132715f, -0.58569479f}));
    std::vector<int> wide;
    for (int i = 0; i < 3; ++i) wide.push_back(r.range(-2147483647 - 1, 2147483647));
    EXPECT_EQ(wide, (std::vector<int>{-2130594753, -2091521464, -341783089}));
    EXPECT_EQ(r.value(), 0.616191447f);
}

TEST(Random, DrawsCoverTheirRangeAndNothingElse) {
    eng::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(r.range(3, 7));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    for (int i = 0; i < 1000; ++i) {
        const float f = r.range(2.0f, 2.5f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 2.5f);
    }
    EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its start";
    EXPECT_EQ(r.range(4.0f, 1.0f), 4.0f);
}

}  // namespace
