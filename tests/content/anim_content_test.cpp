/*
 * Walks the clip and controller folders under the content directory and loads what it finds by
 * file stem, so a newly added JSON file is tested without touching the code. The last test goes
 * the other way and asks for a fixed list of clip names, then checks the single event on the
 * enemy's attack. Loader messages go into a list made fresh for each load.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim_library.h"
#include "engine/content/paths.h"

namespace {

std::vector<std::string> namesIn(const char* folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(eng::contentDir() / "anim" / folder))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory iteration has no promised order; sorting makes failures appear in the same order
    // on every run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ShippedAnimation, EveryClipLoadsWithASensibleLength) {
    auto names = namesIn("clips");
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        std::vector<std::string> errors;
        auto clip = eng::AnimLibrary::clip(name, errors);
        // Reported before the assertion below, which ends the test on a null clip and would hide
        // the reasons.
        for (const auto& e : errors) ADD_FAILURE() << e;
        ASSERT_TRUE(clip) << name;
        EXPECT_GE(clip->length, 0.1f) << name;
        EXPECT_LE(clip->length, 60) << name;
    }
}

TEST(ShippedAnimation, EveryControllerLoads) {
    for (const auto& name : namesIn("controllers")) {
        std::vector<std::string> errors;
        EXPECT_TRUE(eng::AnimLibrary::controller(name, errors)) << name;
        for (const auto& e : errors) ADD_FAILURE() << e;
    }
}

TEST(ShippedAnimation, HasTheClipsTheGameNames) {
    for (const char* name : {"weapon_ready", "weapon_hide", "weapon_fire", "weapon_reload", "weapon_pump", "weapon_bolt",
                             "throwAnim", "melee_swing_a", "melee_swing_b", "enemy_idle", "enemy_walk", "enemy_attack",
                             "enemy_hit", "enemy_die", "cutscene_camera_path"}) {
        std::vector<std::string> errors;
        EXPECT_TRUE(eng::AnimLibrary::clip(name, errors)) << name;
    }
    std::vector<std::string> errors;
    auto attack = eng::AnimLibrary::clip("enemy_attack", errors);
    ASSERT_TRUE(attack);
    ASSERT_EQ(attack->events.size(), 1u);
    EXPECT_EQ(attack->events[0].op, "OnEnemyAttack");
}
