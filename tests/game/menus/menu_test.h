#pragma once
// The shipped main menu in a test world, with the advertising kit the splash scene
// normally leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_taps.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

namespace testing_support {

struct MenuTest : ::testing::Test {
    mutable TestWorld t;
    rotline::Preferences& prefs = rotline::Preferences::Instance();

    // The rewarded unit is loaded 2.5 s after the kit starts.
    void addAdKit();
    void loadMenu();

    eng::SceneObject& at(const std::string& path) const;
    bool shown(const std::string& path) const { return at(path).activeInHierarchy(); }
    std::string text(const std::string& path) const;
    eng::ui::Button& button(const std::string& path) const;
    bool tap(const std::string& target) { return eng::ui::tapButton(t.world(), target); }
    // A frame later: buttons act at once, but scene switches wait for the end of a frame.
    void tapAndStep(const std::string& target) {
        ASSERT_TRUE(tap(target)) << target;
        t.frames(1);
    }
};

}  // namespace testing_support
