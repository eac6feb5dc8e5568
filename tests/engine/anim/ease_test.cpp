/*
 * Checks each listed easing at its start, middle and end against values worked out from its
 * formula.
 */
#include <gtest/gtest.h>

#include "engine/anim/ease.h"

TEST(TweenEasings, StartAtZeroEndAtOneAndFollowTheirCurveBetween) {
    const std::pair<eng::Ease, float> halfway[] = {
        {eng::Ease::Linear, 0.5f},           // halfway
        {eng::Ease::OutSine, 0.70710678f},   // sin(pi/4)
        {eng::Ease::OutElastic, 1.015625f},  // 1 + 2^-5 * sin(5pi/6)
        {eng::Ease::InElastic, -0.015625f},  // -2^-5 * sin(pi/6)
        {eng::Ease::OutBounce, 0.765625f},   // the top of the first bounce
    };
    for (const auto& [ease, half] : halfway) {
        SCOPED_TRACE(static_cast<int>(ease));
        // The ends are compared exactly, because a tween has to land on its end value and not
        // merely near it.
        EXPECT_EQ(eng::evaluate(ease, 0), 0);
        EXPECT_NEAR(eng::evaluate(ease, 0.5f), half, 1e-5);
        EXPECT_EQ(eng::evaluate(ease, 1), 1);
    }
}
