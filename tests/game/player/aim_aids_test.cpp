// Auto-fire and aim assist in level 1, with an enemy in and out of the crosshair: on
// touch or a pad only, never with the keyboard and mouse, and each only when turned on.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_taps.h"
#include "game/arsenal/firearm.h"
#include "game/arsenal/raycastfire.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_detection.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_nav_persue.h"
#include "game/enemies/enemy_nav_wander.h"
#include "game/player/aim_aids.h"
#include "game/player/look.h"
#include "game/player/playercontroller.h"
#include "game/progress/player_options.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

// Plays in the loaded GamePlay scene. Within a test all cases share one player, gun and walker, so
// each case has to reset whatever the one before changed.
struct AimAidsLevel : ::testing::Test {
    TestWorld t;
    eng::Input& input = t.world().service<eng::Input>();
    eng::SceneObject* enemy = nullptr;

    AimAidsLevel() {
        // Saved before the scene is loaded, so that it comes up on level 1 with the weapon that
        // gun() looks up by path.
        Preferences& prefs = Preferences::Instance();
        prefs.Level(1);
        prefs.EquipWeaponId("weapon0");
        prefs.TotalAmmo(400);
        EXPECT_TRUE(eng::Scenes::loadNow("GamePlay"));
        // Auto-fire is one more input source, so its shots reach the gun by way of the input
        // service.
        input.addSource(std::make_unique<AutoFire>());
        t.run(2.5);
        // The briefing is closed before anything reaches for the player, since closing it is what
        // brings up the play.
        EXPECT_TRUE(eng::ui::tapButton(t.world(), "op:btnCloseBriefing"));
        t.run(0.5);
        // Near enough that the level's own zombies, far down the street, stay out of range;
        // and harmless, so that the same walker stands through every case.
        barrel().range = 30;
        barrel().damage = 0;
    }
    raycastfire& barrel() { return *playercontroller::instance->object().getComponentInChildren<raycastfire>(); }
    Firearm& gun() { return *t.world().find("/playerController/Head/MainCamera/WeaponRoot/weapon0")->getComponent<Firearm>(); }
    // A walker `metres` down the barrel, or off to the side of it.
    void placeEnemy(float metres, bool inCrosshair) {
        // The view level again after the last case's recoil.
        playercontroller::instance->object().getComponentInChildren<camerarotate>()->rotationY = 0;
        // Gives the view time to settle level before the barrel's direction is read; the walker is
        // placed along that line.
        t.frames(15);
        const eng::Transform& b = barrel().transform();
        // The side offset is 4 m whatever the distance, about 34 degrees off the barrel's line at
        // 6 m and 27 at 8 m.
        eng::Vec3 at = b.position() + b.forward() * metres + (inCrosshair ? eng::Vec3{} : b.right() * 4.0f);
        // The height comes from the player, not the barrel, so the walker is not hung at gun
        // height.
        at.y = playercontroller::instance->transform().position().y;
        // Only the first call spawns the walker; later calls move the same one.
        if (!enemy) {
            enemy = &eng::instantiate(eng::TemplateRef{"enemies/walker"}, at, eng::Quat::identity());
            // It stands where it is put: no walking, no chasing, no striking.
            enemy->getComponentInChildren<eng::NavMeshAgent>()->setEnabled(false);
            enemy->getComponentInChildren<Enemy_NavPersue>()->setEnabled(false);
            enemy->getComponentInChildren<Enemy_NavWander>()->setEnabled(false);
            enemy->getComponentInChildren<Enemy_Detection>()->setEnabled(false);
            enemy->getComponentInChildren<Enemy_Attack>()->setEnabled(false);
        }
        enemy->transform().setPosition(at);
        // Lets the new position take effect before the crosshair is tested.
        t.frames(2);
    }
};

}  // namespace

TEST_F(AimAidsLevel, AutoFireFiresOnlyOnAnEnemyInTheCrosshairWithinRangeForTouchAndPadPlayers) {
    struct Case {
        const char* what;
        bool option;
        eng::InputDevice device;
        float metres;
        bool inCrosshair;
        // Expected result: whether the gun spends ammo on its own during the case.
        bool fires;
    };
    const Case cases[] = {
        {"on, touch, enemy in the crosshair", true, eng::InputDevice::Touch, 6, true, true},
        {"on, pad, enemy in the crosshair", true, eng::InputDevice::Gamepad, 6, true, true},
        {"on, touch, enemy beside the crosshair", true, eng::InputDevice::Touch, 6, false, false},
        {"on, touch, enemy beyond the weapon's range", true, eng::InputDevice::Touch, 60, true, false},
        {"on, keyboard and mouse", true, eng::InputDevice::KeyboardMouse, 6, true, false},
        {"off, touch", false, eng::InputDevice::Touch, 6, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerOptions::current().set("opt.autoFire", c.option);
        input.useDevice(c.device);
        placeEnemy(c.metres, c.inCrosshair);
        // Neither the option nor the device matters to this lookup, only line and range. The
        // walker at 60 m is straight ahead but past the barrel's 30 m, so none is found.
        EXPECT_EQ(enemyInCrosshair() != nullptr, c.inCrosshair && c.metres < 30);
        // A full clip for every case, so that shots from earlier cases cannot leave the gun empty
        // and hide a failure.
        gun().currentammo = gun().clipSize;
        const int before = gun().currentammo;
        t.run(0.5);
        // No fire button is pressed by the test, so a drop in ammo can only come from auto-fire.
        EXPECT_EQ(gun().currentammo < before, c.fires);
        t.run(0.6);
    }
}

TEST_F(AimAidsLevel, AimAssistSlowsTheLookOnlyWhileTheCrosshairCrossesAnEnemy) {
    struct Case {
        const char* what;
        bool option;
        eng::InputDevice device;
        bool inCrosshair;
        // Multiplier on the look speed, where 1 leaves it unchanged.
        float factor;
    };
    const Case cases[] = {
        {"on, pad, on an enemy", true, eng::InputDevice::Gamepad, true, kAimAssistSlowdown},
        {"on, touch, on an enemy", true, eng::InputDevice::Touch, true, kAimAssistSlowdown},
        {"on, pad, off the enemy", true, eng::InputDevice::Gamepad, false, 1},
        {"on, keyboard and mouse", true, eng::InputDevice::KeyboardMouse, true, 1},
        {"off, pad", false, eng::InputDevice::Gamepad, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerOptions::current().set("opt.aimAssist", c.option);
        input.useDevice(c.device);
        placeEnemy(8, c.inCrosshair);
        // Stops the test if the walker is not placed as the case says, because the factor would
        // then prove nothing.
        ASSERT_EQ(enemyInCrosshair() != nullptr, c.inCrosshair);
        EXPECT_FLOAT_EQ(aimAssistFactor(), c.factor);
    }
    // The body's turn itself slows by that factor.
    PlayerOptions::current().set("opt.aimAssist", 1);
    input.useDevice(eng::InputDevice::Gamepad);
    auto& body = *playercontroller::instance->getComponent<playerrotate>();
    // Returns how far the body turns in one frame for the same small push, with the walker in the
    // crosshair or beside it.
    auto turned = [&](bool onEnemy) {
        placeEnemy(8, onEnemy);
        const float before = body.rotationX;
        t.input().setAxis("Mouse X", 0.01f);
        t.frames(1);
        // Released at once, or the push would go on turning the body through the frames of the
        // next placeEnemy().
        t.input().setAxis("Mouse X", 0);
        return body.rotationX - before;
    };
    const float free = turned(false), assisted = turned(true);
    // Dividing the two turns cancels the look sensitivity they share and leaves just the slowdown.
    EXPECT_NEAR(assisted / free, kAimAssistSlowdown, 0.05f);
}
