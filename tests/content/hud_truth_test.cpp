// The level's HUD as the player reads it: the ammunition it counts, the grenades, the
// health that ends the run and the marks a hit leaves, in the shipped GamePlay scene.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/core/scene_query.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/arsenal/firearm.h"
#include "game/arsenal/weaponselector.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_health.h"
#include "game/health/player_health.h"
#include "game/health/player_health2.h"
#include "game/player/playercontroller.h"
#include "game/progress/game_manager.h"
#include "game/progress/preferences.h"
#include "support/briefing.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

// The shipped level with the briefing closed and the player ready to act. The helpers look their
// objects up at each call and dereference without a check, so they need the loaded scene.
struct Level {
    TestWorld t;
    Preferences& prefs = Preferences::Instance();

    // Everything the level reads at its start, the bought weapons included, is saved before the
    // scene loads.
    explicit Level(int totalAmmo, int bombs = 0, std::initializer_list<int> bought = {}) {
        for (int weapon : bought) prefs.Weapon(weapon, 1);
        prefs.Level(1);
        prefs.EquipWeaponId("weapon0");
        prefs.TotalAmmo(totalAmmo);
        prefs.Bomb(bombs);
        EXPECT_TRUE(eng::Scenes::loadNow("GamePlay"));
        t.run(1.5);
        testing_support::closeBriefing(t);
    }

    playercontroller& player() { return *playercontroller::instance; }
    weaponselector& selector() { return *player().getComponent<weaponselector>(); }
    Firearm& gun() { return *t.world().find("/playerController/Head/MainCamera/WeaponRoot/weapon0")->getComponent<Firearm>(); }
    std::string ammoLabel() { return selector().ammotext->text; }
    std::string grenadeLabel() { return selector().greandetext->text; }

    // The shot comes first so that the clip is no longer full when the reload is asked for. The
    // three seconds let the reload finish before anything is counted.
    void fireAndReload() {
        t.press("Fire1", 0.05);
        t.run(0.5);
        t.press("Reload", 0.1);
        t.run(3);
    }
};

}  // namespace

TEST(HudAmmunition, TheReserveShownIsTheSavedOneAndPickupsAndVideosAddWhatTheySay) {
    Level l(200);
    const int clip = l.gun().clipSize;
    EXPECT_EQ(l.ammoLabel(), std::to_string(clip) + " / 200");

    playercontroller& player = l.player();
    // Placed two units ahead at the player's own position, so that walking straight on for a
    // second runs into it.
    eng::instantiate(eng::TemplateRef{"props/ammo_clip"}, player.transform().position() + player.transform().forward() * 2,
                     eng::Quat::identity());
    l.t.input().setAxis("Vertical", 1);
    l.t.run(1);
    // The axis keeps its value until it is set again, so without this the player would walk on
    // through the rest of the test.
    l.t.input().setAxis("Vertical", 0);
    l.t.run(0.5);
    EXPECT_EQ(l.ammoLabel(), std::to_string(clip) + " / 230") << "a 30-round pick-up adds 30";
    l.fireAndReload();
    // A reload takes a whole clip from the reserve, whatever was left in the old one: after the
    // short press above, 230 falls by clipSize and not by the rounds fired.
    EXPECT_EQ(l.prefs.TotalAmmo(), 230 - clip);
    EXPECT_EQ(l.ammoLabel(), std::to_string(clip) + " / " + std::to_string(230 - clip));

    // These two calls stand in for a watched video. The reserve goes from 230 - clip to 330 -
    // clip, and the next reload brings it to 330 - 2 * clip.
    GameManager::instance->ShowThanks();
    GameManager::instance->btn_resume2();
    l.t.run(0.5);
    EXPECT_EQ(l.ammoLabel(), std::to_string(clip) + " / " + std::to_string(330 - clip)) << "a video adds 100";
    l.fireAndReload();
    EXPECT_EQ(l.prefs.TotalAmmo(), 330 - 2 * clip);
}

TEST(HudAmmunition, EmptyHandedTheLabelShowsNoRoundsBesideTheOutOfAmmunitionPanel) {
    Level l(0);
    // Stops as soon as the clip is empty; the limit of 40 keeps a gun that never runs dry from
    // holding the test forever.
    for (int shot = 0; shot < 40 && l.gun().currentammo > 0; ++shot) {
        l.t.press("Fire1", 0.05);
        l.t.run(0.4);
    }
    // Asks for a round that neither the clip nor the reserve can give.
    l.t.press("Fire1", 0.05);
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
    l.t.press("ThrowGrenade", 0.1);
    // The saved count drops with the throw itself, while the label is read only after the blast.
    EXPECT_EQ(l.prefs.Bomb(), 1);
    eng::SceneObject* blast = nullptr;
    // Looks frame by frame so that the position is read as soon as the blast appears, and gives up
    // after 300 frames.
    for (int frame = 0; frame < 300 && !blast; ++frame) {
        l.t.frames(1);
        blast = l.t.world().find("Explosion(Clone)");
    }
    ASSERT_NE(blast, nullptr);
    const eng::Vec3 at = blast->transform().position();
    // Height is left out, so only the distance along the ground counts towards the 10 units.
    EXPECT_GT((eng::Vec3{at.x, 0, at.z} - eng::Vec3{from.x, 0, from.z}).length(), 10.0f);
    l.t.run(1);
    EXPECT_EQ(l.grenadeLabel(), "1");
    // Both health pools and the hit points are checked, since a blast that reached the thrower
    // could show in one and not in the others.
    EXPECT_EQ(health->PlayerHealth, before);
    EXPECT_EQ(health2->PlayerHealth, before2);
    EXPECT_GE(l.player().hitpoints, l.player().maxhitpoints);
}

TEST(HudGrenades, AskingForAThrowWithNoneLeftClicksAndFlashesTheLabel) {
    Level l(200, 0);
    eng::ui::Text& label = *l.selector().greandetext;
    const eng::Color normal = label.color;
    eng::AudioSource& switchSource = *l.selector().myaudioSource;
    // The source has to be silent beforehand, or the check after the press would prove nothing
    // about the click.
    EXPECT_FALSE(switchSource.isPlaying());
    // Kept short so that the flash is still on when the colour is read; half a second later it has
    // to be over.
    l.t.press("ThrowGrenade", 0.04);
    EXPECT_TRUE(switchSource.isPlaying()) << "the click";
    EXPECT_NE(label.color, normal);
    EXPECT_EQ(label.text, "0");
    l.t.run(0.5);
    EXPECT_EQ(label.color, normal);
    EXPECT_EQ(l.prefs.Bomb(), 0);
}

// Two pools drain separately and the bar shows the smaller. Blows take one from 100 to 70. Gunfire
// then takes the other to 90, which leaves the bar at 70, and on to 40, which the bar follows.
TEST(HudHealth, TheBarAndItsCaptionShowTheLowerOfThePoolsThatEndTheRun) {
    Level l(200);
    auto* gunfire = l.player().getComponent<Player_Health>();
    auto* blows = l.player().getComponent<Player_Health2>();
    auto& bar = *gunfire->HealthSlider;
    auto& caption = *l.t.world().find("/TouchControlRig/TouchCanvas/Health/HealthText")->getComponent<eng::ui::Text>();
    blows->Damage(30);
    l.t.frames(2);
    EXPECT_FLOAT_EQ(bar.value(), 70);
    EXPECT_EQ(caption.text, "HEALTH 70");
    gunfire->DeductHealth(10);  // the other pool, still the higher one
    l.t.frames(2);
    EXPECT_FLOAT_EQ(bar.value(), 70);
    gunfire->DeductHealth(50);
    l.t.frames(2);
    EXPECT_FLOAT_EQ(bar.value(), 40);
    EXPECT_EQ(caption.text, "HEALTH 40");
}

TEST(HudHits, ABlowShowsFromWhichSideItCameAndTheRedFlashFadesOutRed) {
    Level l(200);
    eng::Transform& view = l.t.world().find("/playerController/Head/MainCamera")->transform();
    Enemy_Attack* zombie = eng::enabledInScenes<Enemy_Attack>(l.t.world()).front();
    auto image = [&](const char* side) -> eng::ui::Image& {
        return *l.t.world()
                    .find(std::string("/TouchControlRig/TouchCanvas/DamageIndicators/") + side)
                    ->getComponent<eng::ui::Image>();
    };
    struct Case {
        float sideways, ahead;
        const char* side;
    };
    // One enemy strikes from all four sides in turn. Each mark has to be gone by the end of its
    // case.
    for (Case c : {Case{1.5f, 0, "Right"}, Case{-1.5f, 0, "Left"}, Case{0, 1.5f, "Centre"}, Case{0, -1.5f, "Behind"}}) {
        SCOPED_TRACE(c.side);
        // The camera may look up or down, so its direction is laid flat and brought back to length
        // 1 before distances are measured along it.
        eng::Vec3 flatForward = view.forward();
        flatForward.y = 0;
        flatForward = flatForward.normalized();
        // A quarter turn to the right on the ground: facing (0, 0, 1) it gives (1, 0, 0).
        const eng::Vec3 flatRight{flatForward.z, 0, -flatForward.x};
        const eng::Vec3 feet = l.player().transform().position();
        eng::Transform& body = *zombie->MyTransform;
        body.setPosition(feet + flatRight * c.sideways + flatForward * c.ahead);
        body.setRotation(eng::Quat::lookRotation(feet - body.position()));
        // The enemy is awake only for the attack, which is called directly instead of waiting for
        // it to decide to strike.
        zombie->object().setActive(true);
        zombie->SetAttackTarget(&l.player().transform());
        zombie->OnEnemyAttack();
        zombie->object().setActive(false);  // one blow, not a fight
        l.t.frames(1);
        EXPECT_GT(image(c.side).color.a, 0.5f);
        l.t.run(1.5);
        EXPECT_EQ(image(c.side).color.a, 0);
    }

    l.t.run(1);  // the blows' own fade of the overlay is over
    eng::ui::Image& flash = *l.player().getComponent<Player_Health>()->DamageImage;
    l.player().getComponent<Player_Health>()->DeductHealth(5);
    l.t.frames(1);
    // Taken while the flash is strong and compared after the fade: only the alpha may fall, and
    // the red must stay as it was.
    const float red = flash.color.r;
    EXPECT_GT(flash.color.a, 0);
    l.t.run(2);
    EXPECT_LT(flash.color.a, 0.01f);
    EXPECT_FLOAT_EQ(flash.color.r, red) << "fades out, not to black";
}

TEST(HudHits, AShotThatHurtsAnEnemyFlashesTheHitMarkerAndOneThatKillsFlashesItRed) {
    Level l(200);
    eng::Transform& view = l.t.world().find("/playerController/Head/MainCamera")->transform();
    Enemy_Health* enemy = eng::enabledInScenes<Enemy_Health>(l.t.world()).front();
    // Four units along the line of sight and one below it, so that the aim passes above the
    // enemy's origin, through its body.
    enemy->transform().setPosition(view.position() + view.forward() * 4 - eng::Vec3{0, 1, 0});
    l.t.frames(2);
    eng::SceneObject& marker = *l.t.world().find("/TouchControlRig/TouchCanvas/HitMarker");
    // Reads the colour afresh at each call, and takes the first stroke to speak for the whole
    // cross.
    auto stroke = [&] { return marker.getComponentsInChildren<eng::ui::Image>().front()->color; };
    EXPECT_EQ(stroke().a, 0);
    l.t.press("Fire1", 0.04);
    EXPECT_GT(stroke().a, 0.5f);
    EXPECT_GT(stroke().g, 0.8f) << "a hit is pale";
    EXPECT_FLOAT_EQ(marker.transform().localScale().x, 1);
    l.t.run(0.5);
    EXPECT_EQ(stroke().a, 0);
    // The shot that kills shows a larger red cross, for longer.
    enemy->EnemyHealth = 1;
    l.t.run(0.5);  // the gun ready again
    l.t.press("Fire1", 0.04);
    // Fatal, because the checks below describe the mark of a kill and mean nothing if the enemy
    // lived.
    ASSERT_TRUE(enemy->dead);
    EXPECT_GT(stroke().a, 0.5f);
    EXPECT_GT(stroke().r, 0.8f);
    EXPECT_LT(stroke().g, 0.3f);
    EXPECT_GT(marker.transform().localScale().x, 1.2f);
    // The red cross is still visible 0.3 s after the shot and gone at 0.6 s.
    l.t.run(0.3);
    EXPECT_GT(stroke().a, 0) << "still showing after a hit's time";
    l.t.run(0.3);
    EXPECT_EQ(stroke().a, 0);
}

TEST(HudWeaponPanel, ShowsTheOwnedWeaponsByNameMarksTheChoiceAndEquipsIt) {
    // The equipped weapon0 and the bought 2 and 4 make three cards: Pistol, SMG and Assault Rifle.
    Level l(200, 0, {2, 4});
    weaponselector& selector = l.selector();
    auto name = [&](const eng::Ref<eng::SceneObject>& card) { return card->getComponentInChildren<eng::ui::Text>()->text; };
    l.t.press("Inventory", 0.1);
    l.t.run(0.5);
    ASSERT_TRUE(selector.sUI->activeSelf());
    EXPECT_EQ(name(selector.sUI), "Pistol");
    EXPECT_EQ(name(selector.vUI1), "SMG");
    EXPECT_EQ(name(selector.vUI2), "Assault Rifle");
    EXPECT_EQ(selector.sUI->getComponent<eng::ui::Image>()->color, selector.selectColor);
    EXPECT_FALSE(selector.hUI1->activeSelf()) << "one row has no neighbouring rows";
    l.t.input().setAxis("Vertical", -1);  // a short press of the down arrow: one step
    l.t.run(0.04);
    l.t.input().setAxis("Vertical", 0);
    l.t.run(0.5);
    // The choice always sits in the sUI card, so a step down changes the name on that card instead
    // of moving the mark to another.
    EXPECT_EQ(name(selector.sUI), "SMG");
    l.t.press("Fire1", 0.04);
    l.t.run(1);
    EXPECT_FALSE(selector.inventoryOn);
    EXPECT_FALSE(selector.sUI->activeSelf()) << "the panel leaves the screen";
    // The SMG is weapon 2, so the index and the model switched on under WeaponRoot have to agree.
    EXPECT_EQ(selector.currentweapon, 2);
    EXPECT_TRUE(l.t.world().find("/playerController/Head/MainCamera/WeaponRoot/weapon2")->activeSelf());
    EXPECT_FALSE(l.t.world().find("/playerController/Head/MainCamera/WeaponRoot/weapon0")->activeSelf());
}
