// The level's HUD as the player reads it: the ammunition it counts, the grenades, the
// health that ends the run and the marks a hit leaves, in the shipped GamePlay scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_query.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/arsenal/firearm.h"
#include "game/arsenal/weaponselector.h"
#include "game/health/player_health.h"
#include "game/health/player_health2.h"
#include "game/player/playercontroller.h"
#include "game/progress/game_manager.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

struct Level {
    TestWorld t;
    Preferences& prefs = Preferences::Instance();

    explicit Level(int totalAmmo, int bombs = 0) {
        prefs.Level(1);
        prefs.EquipWeaponId("weapon0");
        prefs.TotalAmmo(totalAmmo);
        prefs.Bomb(bombs);
        EXPECT_TRUE(eng::Scenes::loadNow("GamePlay"));
        t.run(1.5);
    }

    playercontroller& player() { return *playercontroller::instance; }
    weaponselector& selector() { return *player().getComponent<weaponselector>(); }
    Firearm& gun() { return *t.world().find("/playerController/Head/MainCamera/WeaponRoot/weapon0")->getComponent<Firearm>(); }
    std::string ammoLabel() { return selector().ammotext->text; }
    std::string grenadeLabel() { return selector().greandetext->text; }

    void press(const char* button, double seconds = 0.1) {
        t.input().hold(button);
        t.run(seconds);
        t.input().release(button);
    }

    void fireAndReload() {
        press("Fire1", 0.05);
        t.run(0.5);
        press("Reload");
        t.run(3);
    }
};

}  // namespace

TEST(HudAmmunition, TheReserveShownIsTheSavedOneAndPickupsAndVideosAddWhatTheySay) {
    Level l(200);
    const int clip = l.gun().clipSize;
    EXPECT_EQ(l.ammoLabel(), std::to_string(clip) + " / 200");

    playercontroller& player = l.player();
    eng::instantiate(eng::TemplateRef{"props/ammo_clip"}, player.transform().position() + player.transform().forward() * 2,
                     eng::Quat::identity());
    l.t.input().setAxis("Vertical", 1);
    l.t.run(1);
    l.t.input().setAxis("Vertical", 0);
    l.t.run(0.5);
    EXPECT_EQ(l.ammoLabel(), std::to_string(clip) + " / 230") << "a 30-round pick-up adds 30";
    l.fireAndReload();
    EXPECT_EQ(l.prefs.TotalAmmo(), 230 - clip);
    EXPECT_EQ(l.ammoLabel(), std::to_string(clip) + " / " + std::to_string(230 - clip));

    GameManager::instance->ShowThanks();
    GameManager::instance->btn_resume2();
    l.t.run(0.5);
    EXPECT_EQ(l.ammoLabel(), std::to_string(clip) + " / " + std::to_string(330 - clip)) << "a video adds 100";
    l.fireAndReload();
    EXPECT_EQ(l.prefs.TotalAmmo(), 330 - 2 * clip);
}

TEST(HudAmmunition, EmptyHandedTheLabelShowsNoRoundsBesideTheOutOfAmmunitionPanel) {
    Level l(0);
    for (int shot = 0; shot < 40 && l.gun().currentammo > 0; ++shot) {
        l.press("Fire1", 0.05);
        l.t.run(0.4);
    }
    l.press("Fire1", 0.05);
    EXPECT_TRUE(l.selector().AmmoEmpty->activeSelf());
    EXPECT_EQ(l.ammoLabel(), "0 / 0");
}

TEST(HudGrenades, AThrowLandsWellAwayLowersTheLabelAndSparesTheThrower) {
    Level l(200, 2);
    EXPECT_EQ(l.grenadeLabel(), "2");
    const eng::Vec3 from = l.player().transform().position();
    auto* health = l.player().getComponent<Player_Health>();
    auto* health2 = l.player().getComponent<Player_Health2>();
    const int before = health->PlayerHealth;
    const int before2 = health2->PlayerHealth;
    l.press("ThrowGrenade");
    EXPECT_EQ(l.prefs.Bomb(), 1);
    eng::SceneObject* blast = nullptr;
    for (int frame = 0; frame < 300 && !blast; ++frame) {
        l.t.frames(1);
        blast = l.t.world().find("Explosion(Clone)");
    }
    ASSERT_NE(blast, nullptr);
    const eng::Vec3 at = blast->transform().position();
    EXPECT_GT((eng::Vec3{at.x, 0, at.z} - eng::Vec3{from.x, 0, from.z}).length(), 10.0f);
    l.t.run(1);
    EXPECT_EQ(l.grenadeLabel(), "1");
    EXPECT_EQ(health->PlayerHealth, before);
    EXPECT_EQ(health2->PlayerHealth, before2);
    EXPECT_GE(l.player().hitpoints, l.player().maxhitpoints);
}

TEST(HudGrenades, AskingForAThrowWithNoneLeftClicksAndFlashesTheLabel) {
    Level l(200, 0);
    eng::ui::Text& label = *l.selector().greandetext;
    const eng::Color normal = label.color;
    eng::AudioSource& switchSource = *l.selector().myaudioSource;
    EXPECT_FALSE(switchSource.isPlaying());
    l.press("ThrowGrenade", 0.04);
    EXPECT_TRUE(switchSource.isPlaying()) << "the click";
    EXPECT_NE(label.color, normal);
    EXPECT_EQ(label.text, "0");
    l.t.run(0.5);
    EXPECT_EQ(label.color, normal);
    EXPECT_EQ(l.prefs.Bomb(), 0);
}
