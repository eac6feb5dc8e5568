/*
 * Tests the curve maker, the flickering light and a panel that returns to its place when hidden.
 * The curve tests call the static function directly for its sizes and shape, then go through the
 * component that replaces its control points with the curve and copies them to a line. The light
 * and panel tests advance a small world frame by frame, since their components do their work at
 * start, on each frame or on being hidden.
 */
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "game/gun/call_smooth_curve.h"
#include "game/gun/lightflicker.h"
#include "game/gun/perlin_noise.h"
#include "game/gun/setme.h"
#include "game/gun/smooth_curve.h"
#include "support/test_world.h"

using eng::Vec3;
using rotline::Smooth_Curve;

namespace {

// Compares each axis with a tolerance of 1e-5, because the curve's points come from repeated float
// interpolation and need not match exactly.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

// Four points make the curve a cubic. They differ on all three axes, so a mistake in one axis
// shows.
const std::vector<Vec3> kFour = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};

}  // namespace

TEST(SmoothCurve, GivesSmoothnessPointsPerControlPointRoundedHalfToEven) {
    struct Case {
        std::size_t controls;
        float smoothness;
        std::size_t points;
    };
    // The point count is the number of controls times the smoothness, first raised to at least 1
    // and rounded with halves going to the even number. With three controls 2.5 becomes 2 and
    // gives 6 points, while 3.5 becomes 4 and gives 12. Both 0.2 and -5 count as 1, so four
    // controls give 4 points. No controls give an empty curve.
    const Case cases[] = {{4, 3, 12}, {4, 0.2f, 4}, {4, -5, 4}, {3, 2.5f, 6}, {3, 3.5f, 12}, {2, 1.49f, 2}, {0, 3, 0}};
    for (const Case& c : cases) {
        std::vector<Vec3> controls(kFour.begin(),
                                   kFour.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(c.controls, 4)));
        if (c.controls == 3) controls = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
        EXPECT_EQ(Smooth_Curve::MakeSmoothCurve(controls, c.smoothness).size(), c.points) << c.controls << " " << c.smoothness;
    }
}

TEST(SmoothCurve, StartsAndEndsOnTheEndControlPointsAndFollowsTheBezierBetween) {
    auto curve = Smooth_Curve::MakeSmoothCurve(kFour, 3);
    expectNear(curve.front(), kFour.front());
    expectNear(curve.back(), kFour.back());
    // A cubic at t: (1-t)³P0 + 3(1-t)²tP1 + 3(1-t)t²P2 + t³P3.
    float t = 5.0f / 11.0f, s = 1 - t;
    // Twelve points divide the curve into eleven steps, so index 5 lies at t = 5/11. The weights
    // are then 216, 540, 450 and 125 over 1331, which add up to 1, and the expected x is
    // 2390/1331, about 1.796.
    Vec3 want = s * s * s * kFour[0] + 3 * s * s * t * kFour[1] + 3 * s * t * t * kFour[2] + t * t * t * kFour[3];
    expectNear(curve[5], want);
}

TEST(SmoothCurve, ASingleControlPointGivesCopiesOfItself) {
    auto curve = Smooth_Curve::MakeSmoothCurve({{1, 2, 3}}, 4);
    ASSERT_EQ(curve.size(), 4u);
    for (Vec3 p : curve) expectNear(p, {1, 2, 3});
}

TEST(SmoothCurve, TheCallerPutsTheCurveOnItsLineAtStart) {
    testing_support::TestWorld t;
    auto& o = t.object("Aim");
    auto& line = o.addComponent<eng::LineRenderer>();
    // The line must have room before the component starts, as the curve is written into existing
    // positions. Four controls become twelve points here, so twelve positions are just enough.
    line.setPositionCount(12);
    auto& caller = o.addComponent<rotline::Call_SmoothCurve>();
    caller.points = kFour;
    caller.linerender = line;
    t.frames(1);
    // The component overwrites its own control points with the finished curve, so `points` grows
    // from 4 to 12.
    ASSERT_EQ(caller.points.size(), 12u);
    EXPECT_EQ(line.positionCount(), 12u);
    for (std::size_t i = 0; i < 12; ++i) expectNear(line.positions[i], caller.points[i]);
}

TEST(SmoothCurve, ALineTooShortForTheCurveIsAnErrorLineNotACrash) {
    testing_support::TestWorld t;
    auto& o = t.object("Aim");
    auto& line = o.addComponent<eng::LineRenderer>();
    line.setPositionCount(5);
    auto& caller = o.addComponent<rotline::Call_SmoothCurve>();
    caller.points = kFour;
    caller.linerender = line;
    t.frames(1);
    // The line is not enlarged: positions 0 to 4 get their points, and the seven points that don't
    // fit give one error line between them.
    EXPECT_EQ(line.positionCount(), 5u);
    expectNear(line.positions[4], caller.points[4]);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 1u);
}

TEST(Lightflicker, KeepsTheLightBetweenItsLimitsAndTwoLightsFlickerApart) {
    testing_support::TestWorld t;
    std::vector<eng::Light*> lights;
    for (const char* name : {"Lamp A", "Lamp B"}) {
        auto& o = t.object(name);
        lights.push_back(&o.addComponent<eng::Light>());
        o.addComponent<rotline::Lightflicker>();
    }
    int differing = 0;
    // The starting values lie outside the allowed range of 0.5 to 2.5 on the opposite sides, so
    // the first frame replaces both.
    float lowest = 10, highest = 0;
    for (int frame = 0; frame < 200; ++frame) {
        t.frames(1);
        for (auto* l : lights) lowest = std::min(lowest, l->intensity), highest = std::max(highest, l->intensity);
        differing += std::fabs(lights[0]->intensity - lights[1]->intensity) > 0.01f;
    }
    EXPECT_GE(lowest, 0.5f);
    EXPECT_LE(highest, 2.5f);
    EXPECT_GT(highest - lowest, 0.5f);  // it does flicker
    // The two lights may cross and briefly agree, so 150 differing frames out of 200 are enough to
    // show that they don't share one noise curve.
    EXPECT_GT(differing, 150);
}

TEST(Lightflicker, NoiseIsSmoothAndCentredOnAHalf) {
    float sum = 0, biggestStep = 0;
    int samples = 0;
    // About 2000 samples cover twenty noise cells. The x of 2.3 lies between whole numbers, so the
    // walk doesn't run along a grid line.
    for (float y = 0; y < 20; y += 0.01f) {
        float n = rotline::perlinNoise(2.3f, y);
        sum += n;
        ++samples;
        biggestStep = std::max(biggestStep, std::fabs(n - rotline::perlinNoise(2.3f, y + 0.01f)));
    }
    EXPECT_NEAR(sum / samples, 0.5f, 0.1f);
    EXPECT_LT(biggestStep, 0.05f);
    // Gradient noise is zero at whole-number coordinates, and centring it on a half makes that
    // exactly 0.5.
    EXPECT_FLOAT_EQ(rotline::perlinNoise(3, 7), 0.5f);
}

TEST(Setme, PutsItsElementBackWhereItWasShownWhenHidden) {
    testing_support::TestWorld t;
    auto& o = t.object("Panel");
    o.transform().setPosition({100, 50, 7});
    o.addComponent<rotline::Setme>();
    t.frames(1);
    o.transform().setPosition({300, -20, 4});  // moved while shown
    o.setActive(false);
    // The move to (300, -20, 4) is undone on hiding. X and y return to the values seen at start,
    // but z becomes 0 and not the original 7.
    EXPECT_EQ(o.transform().position(), (Vec3{100, 50, 0}));
}
