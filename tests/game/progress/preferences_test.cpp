/*
 * Checks the saved progress behind Preferences: its defaults, what one setter writes, reading back
 * from disk, reset and the weapon ids, and then the splash scene that grants the first reward.
 * Preferences::Instance() reads and writes the settings of the current world, so a new TestWorld
 * starts empty unless it opens a directory. Getters leave the store alone, while a setter fills in
 * all the keys, which expectEveryKeyStored() verifies.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/store/settings_service.h"
#include "game/progress/preferences.h"
#include "game/progress/splash_scene.h"
#include "support/test_world.h"

using rotline::Preferences;
using testing_support::TestWorld;

namespace {

// The weapon keys are not listed here; expectEveryKeyStored() builds them from their numbers.
const char* const kKeys[] = {"firstreward",  "level",        "levelUnlock", "score",     "control",       "swordSelected",
                             "sword1Unlock", "sword2Unlock", "totalammo",   "bomb",      "equipweaponId", "reloadcoil",
                             "bulletbox",    "cash",         "ads",         "lastPlayed"};

void expectEveryKeyStored(const eng::StoredSettings& s) {
    for (const char* key : kKeys) EXPECT_TRUE(s.hasKey(key)) << key;
    // Checked both ways: a shop weapon must have its key, and a number outside the shop must have
    // none.
    for (int i = 0; i < Preferences::kWeaponCount; ++i)
        EXPECT_EQ(s.hasKey("weapon" + std::to_string(i)), Preferences::IsShopWeapon(i)) << i;
}

}  // namespace

TEST(SavedProgress, StartsFromTheDefaultsOnEmptySettings) {
    TestWorld t;
    Preferences& p = Preferences::Instance();
    EXPECT_EQ(p.Level(), 1);
    EXPECT_EQ(p.LevelUnlock(), 1);
    EXPECT_EQ(p.LastPlayed(), 0);  // nothing played yet, though "level" reads 1
    EXPECT_EQ(p.Control(), 1);
    EXPECT_EQ(p.SwordSelected(), 1);
    EXPECT_EQ(p.EquipWeaponId(), "weapon0");
    EXPECT_EQ(p.Cash() + p.TotalAmmo() + p.Bomb() + p.FirstReward() + p.Ads() + p.Score(), 0);
    // Reading the defaults above has not stored them.
    EXPECT_FALSE(eng::Settings::current().hasKey("level"));
}

TEST(SavedProgress, OneSetterWritesEveryKey) {
    {
        TestWorld t;
        Preferences::Instance().Bomb(3);
        // Only the bomb count was set, yet the other keys appear too, holding their defaults.
        expectEveryKeyStored(eng::Settings::current());
        EXPECT_EQ(eng::Settings::current().getString("equipweaponId"), "weapon0");
        EXPECT_EQ(eng::Settings::current().getInt("levelUnlock"), 1);
    }
}

TEST(SavedProgress, IsReadBackByANewProcessFromTheFile) {
    testing_support::TempDir dir;
    {
        // This world ends with the block, so the second one can know the values only from the
        // file.
        TestWorld t;
        t.world().service<eng::Settings>().open(dir.path());
        Preferences::Instance().Cash(-40);  // no bounds: a paid refill can go below zero
        Preferences::Instance().EquipWeaponId("weapon16");
        // 16 ends the shop's first run of numbers and 22 lies in its second, so both runs are
        // stored.
        Preferences::Instance().Weapon(16, 1);
        Preferences::Instance().Weapon(22, 1);
        Preferences::Instance().LastPlayed(2);
    }
    TestWorld t;
    t.world().service<eng::Settings>().open(dir.path());
    EXPECT_EQ(Preferences::Instance().Cash(), -40);
    EXPECT_EQ(Preferences::Instance().EquipWeaponId(), "weapon16");
    EXPECT_EQ(Preferences::Instance().Weapon(16), 1);
    EXPECT_EQ(Preferences::Instance().Weapon(22), 1);
    EXPECT_EQ(Preferences::Instance().LastPlayed(), 2);
}

TEST(SavedProgress, ResetClearsEveryKeyAndReturnsToTheDefaults) {
    TestWorld t;
    Preferences& p = Preferences::Instance();
    p.FirstReward(1);
    p.Weapon(4, 1);
    p.Level(3);
    // A key that Preferences does not know, to show that Reset() empties the whole store.
    eng::Settings::current().setInt("someOtherKey", 9);
    eng::Settings::current().save();
    p.Reset();
    EXPECT_EQ(p.FirstReward(), 0);
    EXPECT_EQ(p.Weapon(4), 0);
    EXPECT_EQ(p.Level(), 1);
    EXPECT_FALSE(eng::Settings::current().hasKey("someOtherKey"));
    EXPECT_FALSE(eng::Settings::current().hasKey("level"));
}

TEST(SavedProgress, WeaponIdsNameTheirNumber) {
    struct Case {
        const char* id;
        int number;
    };
    // An id without a usable number falls back to 0, the number of the default weapon.
    // ShopWeaponNumber() below is the strict form.
    for (Case c : {Case{"weapon0", 0}, Case{"weapon7", 7}, Case{"weapon16", 16}, Case{"weapon10", 10}, Case{"", 0},
                   Case{"weapon", 0}, Case{"weapon-1", 0}}) {
        EXPECT_EQ(Preferences::WeaponNumber(c.id), c.number) << c.id;
    }
}

// The rig's grenade thrower and knife sit between the shop's two runs of numbers.
TEST(SavedProgress, OnlyTheShopsWeaponIdsNameAShopWeapon) {
    struct Case {
        const char* id;
        int number;
    };
    // The shop's numbers are 0 to 16 and 19 to 25. An id must be spelled exactly as its key, so
    // weapon07 is refused although it reads as 7. The answer for a refusal is -1 because 0 is a
    // real weapon.
    for (Case c : {Case{"weapon0", 0}, Case{"weapon16", 16}, Case{"weapon17", -1}, Case{"weapon18", -1}, Case{"weapon19", 19},
                   Case{"weapon25", 25}, Case{"weapon26", -1}, Case{"weapon07", -1}, Case{"gun5", -1}, Case{"", -1}}) {
        EXPECT_EQ(Preferences::ShopWeaponNumber(c.id), c.number) << c.id;
    }
    TestWorld t;
    // Setting a number outside the shop has no effect, and it reads as 0.
    Preferences::Instance().Weapon(17, 1);
    EXPECT_EQ(Preferences::Instance().Weapon(17), 0);
}

TEST(Splash, GrantsTheFirstRunOnceThenMovesToTheMenuAfterFiveSeconds) {
    TestWorld t;
    t.object("Splash").addComponent<rotline::SplashScene>();
    t.frames(1);
    Preferences& p = Preferences::Instance();
    EXPECT_EQ(p.Cash(), 100);
    EXPECT_EQ(p.TotalAmmo(), 200);
    EXPECT_EQ(p.FirstReward(), 1);
    expectEveryKeyStored(eng::Settings::current());

    // Changed from the granted 100, so that a second grant would show in the sum.
    p.Cash(35);
    t.object("SecondSplash").addComponent<rotline::SplashScene>();
    t.frames(1);
    EXPECT_EQ(p.Cash(), 35);

    // Just short of five seconds the old scene is still active; the next 0.2 s carries the first
    // splash over the limit.
    t.run(4.9);
    EXPECT_EQ(eng::Scenes::activeName(), "Test");
    t.run(0.2);
    EXPECT_EQ(eng::Scenes::activeName(), "MainMenu");
    EXPECT_TRUE(t.log().contains("loaded scene MainMenu"));
}
