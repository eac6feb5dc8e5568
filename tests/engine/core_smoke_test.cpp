/*
 * One second of world time must take exactly 50 frames, 0.02 s each.
 */
#include <gtest/gtest.h>

#include "support/test_world.h"

TEST(World, RunsFramesOnTheDeterministicClock) {
    testing_support::TestWorld t;
    t.run(1.0);
    EXPECT_EQ(eng::Time::frameCount(), 50u);
}
