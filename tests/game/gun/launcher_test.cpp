/*
 * Tests three gun components through a GunRig world: a launcher that spawns slugs, a plate that
 * removes them on contact, and two scripts that pick animation clips from the keys. A test builds
 * its objects, queues input, then advances frames, because a tap or a held key has no effect until
 * the next frame runs. Results are read from clone counts, the clip that plays and the log.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/gun/fire_gun.h"
#include "game/gun/weapon_animation.h"
#include "gun_rig.h"

using namespace rotline;
using gun_test::GunRig;

namespace {

// A launcher of the yard's slugs at `position`, facing +z.
FireGun& launcherAt(GunRig& rig, eng::Vec3 position) {
    eng::SceneObject& launcher = rig.t.object("Launcher");
    launcher.transform().setPosition(position);
    auto& gun = launcher.addComponent<FireGun>();
    // The launcher serves as its own emitter, so slugs leave from `position` along its forward
    // axis.
    gun.Bullet_Emitter = &launcher;
    gun.Bullet = {"arena/bullet"};
    return gun;
}

}  // namespace

TEST(FireGun, TheSpaceKeyLaunchesABulletForwardUntilItsAmmunitionIsGone) {
    GunRig rig;
    FireGun& gun = launcherAt(rig, {0, 1, 0});
    // One round is the smallest supply that shows both outcomes: the first tap spends it, and the
    // second, 0.2 seconds later, must leave the clone count at 1.
    gun.ammo = 1;
    rig.t.frames(1);
    rig.t.input().tapKey(eng::Key::Space);
    rig.t.frames(1);
    EXPECT_EQ(gun.ammo, 0);
    ASSERT_EQ(rig.clonesOf("Slug"), 1u);
    rig.t.run(0.2);
    rig.t.input().tapKey(eng::Key::Space);
    rig.t.frames(1);
    EXPECT_EQ(rig.clonesOf("Slug"), 1u);
    EXPECT_TRUE(rig.t.log().contains("this is working"));
}

TEST(BulletDetection, TakesAwayTheBulletsThatHitItAndNothingElse) {
    GunRig rig;
    launcherAt(rig, {0, 0, 1});
    eng::SceneObject& plate = rig.target("Plate", "Untagged", 6);
    plate.addComponent<BulletDetection>();
    eng::SceneObject& crate = rig.target("Crate", "Untagged", 3);
    // The slug flies along x = 0 from z = 1 to the plate at z = 6. Moving the crate to x = 5 keeps
    // it out of that path.
    crate.transform().setPosition({5, 0, 3});
    auto& stray = crate.addComponent<eng::Rigidbody>();
    // Without gravity the crate stays beside the path for the whole second of simulation.
    stray.useGravity = false;
    rig.t.frames(1);
    rig.t.input().tapKey(eng::Key::Space);
    rig.t.frames(1);
    ASSERT_EQ(rig.clonesOf("Slug"), 1u);
    // These references turn false once their object is destroyed, so they can be tested after the
    // run without touching a dead object.
    eng::Ref<eng::SceneObject> plateLeft = &plate, crateLeft = &crate;
    rig.t.run(1);
    EXPECT_EQ(rig.clonesOf("Slug"), 0u);
    EXPECT_TRUE(plateLeft);
    EXPECT_TRUE(crateLeft);
}

TEST(WeaponAnimation, NamesEachMissingClipAndPlaysTheClipOfTheKeyPressed) {
    GunRig rig;
    eng::SceneObject& gun = rig.t.object("Gun");
    // The gun stays inactive until its fields are assigned, so the script finds them in place when
    // it starts.
    gun.setActive(false);
    auto& clips = gun.addComponent<eng::Animation>();
    clips.playAutomatically = false;
    clips.clips = {eng::ClipRef{"weapon_fire"}, eng::ClipRef{"weapon_reload"}};
    auto& keys = gun.addComponent<WeaponAnimation>();
    keys.anim = &clips;
    // Fire and draw are left unassigned on purpose: the log must name those two and stay silent
    // about reload.
    keys.reload = {"weapon_reload"};
    gun.setActive(true);
    rig.t.frames(1);
    EXPECT_TRUE(rig.t.log().contains("Please assign a fire aimation in the inspector!"));
    EXPECT_TRUE(rig.t.log().contains("Please assign a draw animation in the inspector!"));
    EXPECT_FALSE(rig.t.log().contains("reload animation"));
    rig.t.input().tapKey(eng::Key::R);
    rig.t.frames(1);
    EXPECT_TRUE(clips.isPlaying("weapon_reload"));
}

TEST(WeaponAnimationnew, WalksRunsOrIdlesByTheKeysHeldButLeavesTheHolsterClipAlone) {
    GunRig rig;
    eng::SceneObject& gun = rig.t.object("Gun");
    auto& clips = gun.addComponent<eng::Animation>();
    clips.playAutomatically = false;
    clips.clips = {eng::ClipRef{"weapon_idle"}, eng::ClipRef{"weapon_walk"}, eng::ClipRef{"weapon_run"},
                   eng::ClipRef{"weapon_hide"}};
    auto& sway = gun.addComponent<WeaponAnimationnew>();
    sway.am = &clips;
    sway.Idle = {"weapon_idle"};
    sway.walk = {"weapon_walk"};
    sway.run = {"weapon_run"};
    sway.undraw = {"weapon_hide"};
    rig.t.frames(2);
    EXPECT_TRUE(clips.isPlaying("weapon_idle"));
    rig.t.input().holdKey(eng::Key::X);
    rig.t.frames(2);
    EXPECT_TRUE(clips.isPlaying("weapon_walk"));
    // X is still held here, so this is shift together with a walking key, which selects the run
    // clip.
    rig.t.input().holdKey(eng::Key::LeftShift);
    rig.t.frames(2);
    EXPECT_TRUE(clips.isPlaying("weapon_run"));
    // X and shift are both still down, so the script has reason to go back to the run clip. That
    // the holster clip is still playing two frames later shows that it is left to finish.
    clips.play("weapon_hide");
    rig.t.frames(2);
    EXPECT_TRUE(clips.isPlaying("weapon_hide"));
}
