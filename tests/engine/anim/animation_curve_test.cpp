/*
 * Checks keyframe curves read three ways: smoothly, in steps, and from JSON, where bad key lists
 * must be refused with a message.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation_curve.h"

TEST(AnimationCurves, PassThroughTheirKeysAndHoldBeyondThem) {
    auto curve = eng::AnimationCurve::smooth({{0, 1}, {1, 3}, {2, 2}});
    struct Case {
        float time, value;
    };
    for (Case c : {Case{-1, 1}, Case{0, 1}, Case{1, 3}, Case{2, 2}, Case{5, 2}})
        EXPECT_FLOAT_EQ(curve.evaluate(c.time), c.value) << c.time;
}

TEST(AnimationCurves, ThroughTwoKeysAreStraightLines) {
    // The curve runs from 10 at time 1 to 20 at time 3, so 1.5 is a quarter of the way: 10 + 0.25
    // * 10 = 12.5.
    auto curve = eng::AnimationCurve::linear(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(curve.evaluate(1.5f), 12.5f);
    EXPECT_FLOAT_EQ(curve.evaluate(2), 15);
}

TEST(AnimationCurves, FollowTheirTangents) {
    // Flat tangents ease in and out: an S through the midpoint; steep ones overshoot.
    eng::AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.evaluate(0.25f), 0.25f);
    // As a cubic Hermite segment, slopes of 6 give about 0.72 at a quarter and 0.28 at three
    // quarters, on the far side of the diagonal from the eased curve.
    eng::AnimationCurve steep({{0, 0, 6, 6}, {1, 1, 6, 6}});
    EXPECT_GT(steep.evaluate(0.25f), 0.25f);
    EXPECT_LT(steep.evaluate(0.75f), 0.75f);
}

TEST(AnimationCurves, StepValuesJumpAtEachKey) {
    auto curve = eng::AnimationCurve::smooth({{0, 1}, {0.5f, 0}, {1, 1}});
    // A step holds the earlier key's value right up to the next key's time, and the new value
    // counts from that exact time on.
    EXPECT_EQ(curve.stepValue(0.49f), 1);
    EXPECT_EQ(curve.stepValue(0.5f), 0);
    EXPECT_EQ(curve.stepValue(2), 1);
}

TEST(AnimationCurves, RefuseKeysThatAreNotInOrderOrNotNumbers) {
    for (const char* text : {R"([])", R"([[1, 0], [0, 1]])", R"([[0, "a"]])", R"([[0, 1, 0, 0], [1, 2]])", R"({"t": 0})"}) {
        // The string is fresh for each text, so a message found in it comes from this call.
        std::string error;
        EXPECT_FALSE(eng::readCurve(nlohmann::json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
