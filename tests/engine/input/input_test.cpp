/*
 * Checks how the input service turns the state of its sources into per-frame buttons, keys, axes
 * and pointer, and how key names map to codes. Tests change a manual source, then step a frame,
 * because the service takes up the change on the next frame; down and up are the differences
 * between two frames. A second manual source stands in for another device where merging matters.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/manual_input.h"
#include "support/test_world.h"

using eng::Key;
using testing_support::TestWorld;

namespace {

struct Input : ::testing::Test {
    TestWorld t;
    eng::Input& input = t.world().service<eng::Input>();
    eng::ManualInput& manual = t.input();

    // Ownership goes to the input service; the reference stays usable because the object itself
    // does not move, only the pointer to it.
    eng::ManualInput& addManual() {
        auto source = std::make_unique<eng::ManualInput>();
        eng::ManualInput& ref = *source;
        input.addSource(std::move(source));
        return ref;
    }
};

}  // namespace

TEST_F(Input, ReportAButtonDownAndUpForExactlyOneFrameEach) {
    manual.hold("Fire1");
    t.frames(1);
    EXPECT_TRUE(input.button("Fire1"));
    EXPECT_TRUE(input.buttonDown("Fire1"));
    t.frames(1);
    EXPECT_TRUE(input.button("Fire1"));
    EXPECT_FALSE(input.buttonDown("Fire1"));

    manual.release("Fire1");
    t.frames(1);
    EXPECT_FALSE(input.button("Fire1"));
    EXPECT_TRUE(input.buttonUp("Fire1"));
    t.frames(1);
    EXPECT_FALSE(input.buttonUp("Fire1"));

    // Names that no source has set read as up or 0 and log no error.
    EXPECT_FALSE(input.button("Jump"));
    EXPECT_EQ(input.axis("Mouse ScrollWheel"), 0);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST_F(Input, HoldATappedKeyForOneFrame) {
    // A tap needs no release: the source lets the key go by itself after one frame.
    manual.tapKey(Key::Escape);
    t.frames(1);
    EXPECT_TRUE(input.key(Key::Escape));
    EXPECT_TRUE(input.keyDown(Key::Escape));
    t.frames(1);
    EXPECT_FALSE(input.key(Key::Escape));
    EXPECT_TRUE(input.keyUp(Key::Escape));
    t.frames(1);
    EXPECT_FALSE(input.keyUp(Key::Escape));
}

TEST_F(Input, NameTheFirstKeyThatWentDownThisFrame) {
    manual.holdKey(Key::T);
    t.frames(1);
    EXPECT_EQ(input.anyKeyDown(), Key::T);
    manual.tapKey(Key::F2);
    t.frames(1);
    EXPECT_EQ(input.anyKeyDown(), Key::F2);  // T is still held, but it went down before
    manual.releaseKey(Key::T);
    t.frames(1);
    EXPECT_FALSE(input.anyKeyDown());
}

TEST_F(Input, MergeSourcesHoldingWhatAnyHoldsWithTheStrongestAxis) {
    eng::ManualInput& touch = addManual();
    manual.hold("Fire1");
    touch.hold("Fire1");
    manual.setAxis("Horizontal", 0.4f);
    touch.setAxis("Horizontal", -0.9f);
    manual.setAxis("Vertical", 1);
    t.frames(1);
    // The other source still holds Fire1, so the merged button stays down with no up edge and no
    // second down edge.
    manual.release("Fire1");
    t.frames(1);
    EXPECT_TRUE(input.button("Fire1"));
    EXPECT_FALSE(input.buttonUp("Fire1"));
    EXPECT_FALSE(input.buttonDown("Fire1"));
    // The value farthest from zero wins with its sign kept: -0.9 beats 0.4, and they are not added
    // to -0.5.
    EXPECT_EQ(input.axisRaw("Horizontal"), -0.9f);
    EXPECT_EQ(input.axisRaw("Vertical"), 1);
}

TEST_F(Input, SmoothAxesOnUnscaledTimeAndSnapToZeroWhenTheyReverse) {
    eng::Time::setTimeScale(0);
    manual.setAxis("Horizontal", 1);
    t.frames(1);
    EXPECT_EQ(input.axisRaw("Horizontal"), 1);
    // The axis moves 3 per second, so a 0.02 s frame adds 0.06 even at time scale 0. After 17
    // frames it would be 1.02 and is held at 1.
    EXPECT_NEAR(input.axis("Horizontal"), 0.06f, 1e-5);
    t.frames(16);
    EXPECT_EQ(input.axis("Horizontal"), 1);

    manual.setAxis("Horizontal", -1);
    t.frames(1);
    // Reversing drops the old value to 0 before the step, giving -0.06 where a plain step from 1
    // would give 0.94.
    EXPECT_NEAR(input.axis("Horizontal"), -0.06f, 1e-5);

    manual.setAxis("Horizontal", 0);
    t.frames(1);
    EXPECT_EQ(input.axis("Horizontal"), 0);
}

TEST_F(Input, KeepThePointerWhereItWasLastReportedAndEdgeItsButtons) {
    addManual();  // a source without a pointer
    manual.movePointer({640, 360});
    manual.holdPointer(0);
    t.frames(1);
    EXPECT_TRUE(input.pointerDown(0));
    EXPECT_FALSE(input.pointer(1));
    EXPECT_FALSE(input.pointer(7));

    manual.releasePointer(0);
    t.frames(1);
    EXPECT_TRUE(input.pointerUp(0));
    // Neither the release nor the source that reports no pointer moves the position back to the
    // origin.
    EXPECT_EQ(input.pointerPosition(), (eng::Vec2{640, 360}));
}

TEST(InputKeys, UseTheCodesTheGameStores) {
    const std::pair<const char*, int> names[] = {
        {"Backspace", 8}, {"Return", 13},     {"Escape", 27},       {"Space", 32},    {"Alpha0", 48},     {"7", 55},
        {"Alpha9", 57},   {"A", 97},          {"Z", 122},           {"UpArrow", 273}, {"LeftArrow", 276}, {"F1", 282},
        {"F12", 293},     {"LeftShift", 304}, {"LeftControl", 306}, {"LeftAlt", 308},
    };
    // The numbers are fixed, so renumbering the enum breaks this. "7" and "Alpha7" both name code
    // 55, and letters use the lowercase character code, as A is 97.
    for (const auto& [name, code] : names) {
        auto key = eng::keyFromName(name);
        ASSERT_TRUE(key) << name;
        EXPECT_EQ(static_cast<int>(*key), code) << name;
    }
    // Names must match exactly: the key is called "Return", and letters are written in upper case.
    EXPECT_FALSE(eng::keyFromName("Enter"));
    EXPECT_FALSE(eng::keyFromName("a"));
}

TEST(InputKeys, NameEachKeySoTheNameReadsBack) {
    // Where a key has two names, keyName must pick one form, "Alpha7" and not "7", and that form
    // must read back to the same key.
    for (eng::Key key : {Key::R, Key::Alpha7, Key::F11, Key::Space, Key::LeftShift, Key::UpArrow}) {
        std::string name = eng::keyName(key);
        EXPECT_EQ(eng::keyFromName(name), key) << name;
    }
    EXPECT_EQ(eng::keyName(Key::Alpha7), "Alpha7");
    EXPECT_EQ(eng::keyName(Key::R), "R");
}
