// Real frames drawn by the game under a private X server, read back from the PNG.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "engine/render/png_file.h"
#include "support/test_world.h"
#include "support/xvfb.h"

namespace {

using testing_support::TempDir;
using testing_support::Xvfb;

struct Rgb {
    int r, g, b;
};

Rgb at(const eng::Pixels& p, int x, int y) {
    const std::uint8_t* px = &p.rgba[static_cast<std::size_t>((y * p.width + x) * 4)];
    return {px[0], px[1], px[2]};
}

bool reddish(Rgb c) { return c.r > 120 && c.g < 60 && c.b < 60; }
bool dark(Rgb c) { return c.r < 30 && c.g < 30 && c.b < 30; }
bool light(Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; }

// Pixels in the box for which `test` holds.
template <class Test>
int countIn(const eng::Pixels& p, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(at(p, x, y));
    return n;
}

int meanBrightness(const eng::Pixels& p, int x0, int y0, int x1, int y1) {
    long sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += at(p, x, y).r + at(p, x, y).g + at(p, x, y).b;
    return static_cast<int>(sum / ((x1 - x0) * (y1 - y0) * 3));
}

class Screenshots : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfb_.running()) GTEST_SKIP() << xvfb_.reason();
    }

    // The frame of `scene` at `seconds`, as the game writes it.
    eng::Pixels shoot(const std::string& scene, double seconds, const std::string& extra = "") {
        std::string file = (dir_.path() / (scene + ".png")).string();
        // Mesa's drivers keep allocations past exit from libraries already unloaded, which
        // LeakSanitizer cannot attribute; the headless tests keep the leak check on our code.
        std::string command = "DISPLAY=" + xvfb_.display() + " ASAN_OPTIONS=detect_leaks=0 " + ROTLINE_BIN_DIR +
                              "/rotline --fixed-dt 0.02 --scene " + scene + " --data-dir " + (dir_.path() / "data").string() +
                              " --screenshot " + file + " --at " + std::to_string(seconds) + " " + extra + " > " +
                              (dir_.path() / "log").string() + " 2>&1";
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        auto pixels = eng::readPng(file);
        EXPECT_TRUE(pixels) << "no screenshot at " << file;
        return pixels.value_or(eng::Pixels{});
    }

    Xvfb xvfb_;
    TempDir dir_;
};

TEST_F(Screenshots, TheSplashShowsItsTitleUnderlineAndTaglineOnTheDarkBackground) {
    eng::Pixels p = shoot("Splash", 3);
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    EXPECT_TRUE(dark(at(p, 20, 20)));
    EXPECT_TRUE(dark(at(p, 1260, 700)));
    // "ROTLINE" in red, centred 60 units above the middle.
    EXPECT_GT(countIn(p, 380, 260, 900, 340, reddish), 8000);
    // The underline has filled its whole width by now.
    for (int x : {330, 640, 950}) EXPECT_TRUE(reddish(at(p, x, 370))) << x;
    // The tagline has typed itself out in light letters.
    EXPECT_GT(countIn(p, 370, 405, 640, 435, light), 300);
    EXPECT_GT(countIn(p, 640, 405, 910, 435, light), 300);
}

TEST_F(Screenshots, TheLoadingSceneFillsItsBarFromTheLeft) {
    eng::Pixels p = shoot("LoadingScene", 2);
    EXPECT_GT(countIn(p, 540, 260, 740, 300, light), 400);  // "LOADING"
    EXPECT_TRUE(reddish(at(p, 250, 360)));                  // the filled part of the bar
    Rgb empty = at(p, 1030, 360);                           // the rest, in the bar's own grey
    EXPECT_FALSE(reddish(empty));
    EXPECT_GT(empty.g, 30);
    EXPECT_TRUE(dark(at(p, 250, 500)));
}

TEST_F(Screenshots, TheShowcaseShowsItsWorldItsHudAndRadarIconsWhereTheTargetsAre) {
    eng::Pixels p = shoot("Showcase", 2);
    EXPECT_GT(countIn(p, 30, 25, 300, 65, light), 1500);  // "SHOWCASE"
    EXPECT_TRUE(reddish(at(p, 100, 677)));                // health bar filled to 0.7 of 360 units
    EXPECT_FALSE(reddish(at(p, 370, 677)));
    // The radar's centre is at (1150, 130), its icons 93 pixels out at full range (10 m):
    // one walker 5 m ahead of the player, one 5 m to the right, none behind or to the left.
    EXPECT_TRUE(light(at(p, 1150, 84)));
    EXPECT_TRUE(light(at(p, 1196, 130)));
    EXPECT_FALSE(light(at(p, 1104, 130)));
    EXPECT_FALSE(light(at(p, 1150, 176)));
    Rgb arrow = at(p, 1150, 130);
    EXPECT_TRUE(arrow.r > 200 && arrow.g > 120 && arrow.b < 80);
    // The walker ahead stands in the middle of the view, lit green, and casts the sun's
    // shadow on the ground to its left.
    Rgb body = at(p, 640, 470);
    EXPECT_TRUE(body.g > body.r && body.g > body.b && body.g > 60);
    EXPECT_LT(meanBrightness(p, 560, 520, 600, 545), meanBrightness(p, 700, 515, 760, 545) * 0.75);
}

TEST_F(Screenshots, ShowTheTouchControlsOnlyWhenAskedFor) {
    eng::Pixels desktop = shoot("Showcase", 0.5);
    eng::Pixels touch = shoot("Showcase", 0.5, "--touch");
    // The movement stick, a pale ring and knob, is centred 200 units in from the lower left corner.
    EXPECT_GT(meanBrightness(touch, 70, 390, 330, 650), meanBrightness(desktop, 70, 390, 330, 650) + 25);
}

TEST_F(Screenshots, FollowTheWindowSize) {
    eng::Pixels p = shoot("LoadingScene", 0.5, "--width 640 --height 360");
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 360);
    // The layout scales with the screen: the bar's grey still spans the middle.
    EXPECT_GT(at(p, 500, 180).g, 30);
    EXPECT_TRUE(dark(at(p, 100, 100)));
}

}  // namespace
