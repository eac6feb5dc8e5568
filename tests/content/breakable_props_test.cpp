// The shipped levels' crates, barrels, lamps and fires doing their work in level 1.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_query.h"
#include "engine/render/light.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "game/enemies/enemy_health.h"
#include "game/player/playercontroller.h"
#include "game/progress/preferences.h"
#include "support/briefing.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

// Each test gets its own world, with the level loaded, one second played and the briefing closed
// before its body starts. The preferences are written before the load so that the scene starts
// from them. The load is checked with EXPECT because a fatal assertion cannot be used in a
// constructor.
struct LevelOne : ::testing::Test {
    TestWorld t;

    LevelOne() {
        Preferences& prefs = Preferences::Instance();
        prefs.Level(1);
        prefs.EquipWeaponId("weapon0");
        prefs.TotalAmmo(400);
        EXPECT_TRUE(eng::Scenes::loadNow("GamePlay"));
        t.run(1);
        testing_support::closeBriefing(t);
    }

    eng::SceneObject& at(const std::string& path) {
        eng::SceneObject* o = t.world().find("/Level1/" + path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    // Counts exact name matches among the scene's top-level objects only; copies made at run time
    // are looked up here with their "(Clone)" suffix.
    int roots(const std::string& name) {
        int n = 0;
        for (const auto& root : t.world().activeScene()->roots()) n += root->name == name;
        return n;
    }

    // As a hit-scan shot does: "Damage" upwards from what it hit.
    static void shoot(eng::SceneObject& hit, float damage) { hit.sendMessageUpwards("Damage", damage); }
};

TEST_F(LevelOne, ACrateShotTwiceFallsApartAndItsPiecesAreClearedAway) {
    // Held through a Ref because the crate is destroyed during the test: the Ref then tests false,
    // where a plain reference would dangle. The first 50 must leave the crate standing and the
    // second, 100 in total, must break it.
    eng::Ref<eng::SceneObject> crate = &at("Crates/CrateYard1");
    shoot(*crate, 50);
    t.frames(1);
    EXPECT_TRUE(crate);
    shoot(*crate, 50);
    t.run(0.5);
    EXPECT_FALSE(crate);
    EXPECT_EQ(roots("CrateBroken(Clone)"), 1);
    t.run(12);
    EXPECT_EQ(roots("CrateBroken(Clone)"), 0);
    t.expectNoErrorLines();
}

TEST_F(LevelOne, ABarrelGoesUpAmongTheWalkersAndLeavesASmokingWreck) {
    eng::SceneObject& walker = at("Enemies/walker1");
    eng::SceneObject& barrel = eng::instantiate(eng::TemplateRef{"props/explosive_barrel"},
                                                walker.transform().position() + eng::Vec3{2, 0.45f, 0}, eng::Quat::identity());
    t.frames(1);
    shoot(barrel, 100);
    t.run(0.5);
    EXPECT_EQ(roots("BarrelWreck(Clone)"), 1);
    EXPECT_EQ(roots("Explosion(Clone)"), 1);
    EXPECT_TRUE(walker.getComponent<Enemy_Health>()->dead);
    EXPECT_GT(playercontroller::instance->hitpoints, 0);
    t.expectNoErrorLines();
}

TEST_F(LevelOne, AShotOutLampGoesDarkAndStaysStanding) {
    eng::Ref<eng::SceneObject> lamp = &at("Lamps/LampNorth1");
    // The head is hit, not the lamp's root, so the damage has to travel up the hierarchy for the
    // whole lamp to be replaced.
    shoot(*t.world().find("/Level1/Lamps/LampNorth1/Head"), 50);
    t.run(0.5);
    EXPECT_FALSE(lamp);
    // Fatal, because with no broken lamp the loop below would check nothing and still pass.
    ASSERT_EQ(roots("StreetLampBroken(Clone)"), 1);
    for (const auto& root : t.world().activeScene()->roots()) {
        if (root->name != "StreetLampBroken(Clone)") continue;
        EXPECT_TRUE(root->getComponentsInChildren<eng::Light>().empty());
        EXPECT_NE(root->find("Pole"), nullptr);
    }
    t.expectNoErrorLines();
}

TEST_F(LevelOne, StandingInAFireBurnsThePlayerFiveASecond) {
    playercontroller& player = *playercontroller::instance;
    const float before = player.hitpoints;
    // Health was read before the move, so the whole burn counts. Two seconds at five a second is
    // 10, and the tolerance accepts a loss between 8.5 and 11.5.
    player.transform().setPosition(at("Fires/WreckFireWest").transform().position() + eng::Vec3{0, 0.1f, 0});
    t.run(2);
    EXPECT_NEAR(before - player.hitpoints, 10, 1.5);
    t.expectNoErrorLines();
}

}  // namespace
