/*
 * Plays real firearms on the player's rig through button input and checks ammunition, reloading,
 * aiming, attachments and what a shot spawns. A test sets the saved preferences first, calls arm()
 * to build the gun, then runs for kReady so that the weapon is shown and its ready clip has ended.
 * Shots and holds follow, and the results are read from the firearm, the selector, the preferences
 * and the scene. The firearm's reserve, the selector's and the saved amount are expected to agree
 * after each change.
 */
#include <gtest/gtest.h>

#include "arsenal_scene.h"
#include "engine/core/time.h"
#include "firearm_rig.h"
#include "game/arsenal/generic_shooter.h"
#include "game/arsenal/pulser.h"
#include "game/arsenal/slugger.h"

using namespace rotline;
using arsenal_test::FirearmRig;
using testing_support::TestWorld;

namespace {

// Pulls the trigger for one frame per shot, each after the last fire clip has ended.
void fireShots(FirearmRig& r, int shots) {
    for (int i = 0; i < shots; ++i) {
        // The pause lets the previous fire clip end, or the next pull would not count. None
        // follows the last shot, so a caller finds that clip still playing.
        if (i > 0) r.t.run(0.2);
        r.t.input().hold("Fire1");
        r.t.frames(1);
        r.t.input().release("Fire1");
    }
}

// Spawned projectiles and shells are roots of the scene, so children need no search.
int clones(TestWorld& t, const std::string& name) {
    int n = 0;
    for (const auto& root : t.scene().roots()) n += root->name == name;
    return n;
}

}  // namespace

TEST(Firearm, TheReserveIsTheSavedAmountAndAReloadTakesAFullClipFromIt) {
    struct Case {
        int saved;
        int shots;
        int reserveShown;
        int afterReload;
    };
    // Shots come out of the clip and leave the reserve alone. A reload then takes a full 20
    // whatever was left in the clip: 250 becomes 230 after one shot, and 200 becomes 180 after
    // five.
    for (Case c : {Case{250, 1, 250, 230}, Case{200, 5, 200, 180}}) {
        TestWorld t;
        FirearmRig r{t};
        r.rig.prefs.TotalAmmo(c.saved);
        auto& f = r.arm<slugger>();
        t.run(FirearmRig::kReady);
        EXPECT_EQ(r.rig.selector->reserve(), c.reserveShown) << c.saved;
        EXPECT_EQ(f.ammo, c.saved);
        fireShots(r, c.shots);
        t.input().hold("Reload");  // held until the fire clip has ended
        t.run(0.3);
        t.input().release("Reload");
        t.run(2);
        EXPECT_EQ(f.currentammo, 20) << c.saved;
        EXPECT_EQ(f.ammo, c.afterReload);
        EXPECT_EQ(r.rig.selector->reserve(), c.afterReload);
        EXPECT_EQ(r.rig.prefs.TotalAmmo(), c.afterReload);
    }
}

TEST(Firearm, TheLastShotReloadsOnceTheFireClipEndsAndTheClipFillsHalfwayThroughTheReload) {
    TestWorld t;
    FirearmRig r{t};
    r.rig.prefs.TotalAmmo(100);
    auto& f = r.arm<slugger>();
    t.run(FirearmRig::kReady);
    // One round is left, so a single shot empties the clip and the reload starts without a button.
    f.currentammo = 1;
    fireShots(r, 1);
    EXPECT_FALSE(f.isreloading) << "the fire clip is still playing";
    t.run(0.4);
    EXPECT_TRUE(f.isreloading);
    EXPECT_EQ(f.currentammo, 0);
    EXPECT_FALSE(r.clip->activeSelf()) << "the clip is out of the gun";
    // By now the reload is past its middle: 20 rounds have moved from the reserve of 100 and the
    // clip is visible again, but switching weapons stays blocked until the reload ends.
    t.run(0.8);
    EXPECT_EQ(f.currentammo, 20);
    EXPECT_EQ(f.ammo, 80);
    EXPECT_TRUE(r.clip->activeSelf());
    EXPECT_FALSE(r.rig.selector->canswitch);
    t.run(1);
    EXPECT_FALSE(f.isreloading);
    EXPECT_TRUE(r.rig.selector->canswitch);
}

TEST(Firearm, FirePressedWithNothingLeftStopsOnThePanelOrBuysAFreshReserve) {
    // The slugger stops the game on the empty panel, while the pulser buys 200 rounds for the
    // price set below. Cash starts at 0, so the purchase leaves -50.
    for (bool paid : {false, true}) {
        TestWorld t;
        FirearmRig r{t};
        r.rig.prefs.TotalAmmo(0);
        Firearm* armed = nullptr;
        if (paid) armed = &r.arm<pulser>();
        else armed = &r.arm<slugger>();
        Firearm& f = *armed;
        r.rig.pc->ReloadCashPrice = 50;
        t.run(FirearmRig::kReady);
        // The clip is emptied by hand and a frame runs, so the firearm has seen that it has
        // nothing left before the trigger is pulled.
        f.currentammo = 0;
        t.frames(1);
        int before = r.rig.selector->reserve();
        t.input().hold("Fire1");
        t.frames(1);
        EXPECT_TRUE(f.myAudioSource->isPlaying()) << "the empty click";
        EXPECT_EQ(f.myAudioSource->clip.name, "empty_click");
        if (paid) {
            EXPECT_EQ(f.ammo, 200);
            EXPECT_EQ(r.rig.selector->reserve(), before + 200);
            EXPECT_EQ(r.rig.prefs.Cash(), -50) << "charged even at no cash";
            // The purchase fills the reserve, not the clip; the reload begins after the trigger is
            // let go.
            t.input().release("Fire1");
            t.frames(2);
            EXPECT_TRUE(f.isreloading);
        } else {
            EXPECT_EQ(eng::Time::timeScale(), 0);
            EXPECT_TRUE(r.rig.selector->AmmoEmpty->activeSelf());
            EXPECT_EQ(f.ammo, 0);
        }
    }
}

TEST(Firearm, AmmunitionGrantedWhileEmptyIsTakenUpAndReloaded) {
    TestWorld t;
    FirearmRig r{t};
    r.rig.prefs.TotalAmmo(0);
    auto& f = r.arm<slugger>();
    t.run(FirearmRig::kReady);
    f.currentammo = 0;
    t.frames(2);
    EXPECT_FALSE(f.canfire);
    // Raising the saved amount is enough: one frame copies it into the firearm's reserve, and the
    // next starts the reload.
    r.rig.prefs.TotalAmmo(100);  // a rewarded video
    t.frames(1);
    EXPECT_EQ(f.ammo, 100);
    t.frames(1);
    EXPECT_TRUE(f.isreloading);
}

TEST(Firearm, AimingZoomsBothCamerasAndHidesTheCrosshairAndRunningLowersTheWeapon) {
    TestWorld t;
    FirearmRig r{t};
    auto& f = r.arm<slugger>();
    t.run(FirearmRig::kReady);
    EXPECT_TRUE(r.rig.selector->AIM->activeSelf());
    t.input().hold("Aim");
    // The zoom eases towards its target, so three seconds are allowed and a small difference
    // accepted.
    t.run(3);
    EXPECT_NEAR(eng::Camera::main()->fieldOfView, 45, 0.5);
    EXPECT_NEAR(r.weaponCamera->fieldOfView, 20, 0.5);
    EXPECT_FALSE(r.rig.selector->AIM->activeSelf());
    // Aim is still held here; running takes precedence, and the target field of view returns to
    // normal.
    t.input().hold("Fire2");
    t.input().setAxis("Vertical", 1);
    t.run(1);
    EXPECT_TRUE(r.rig.pc->running);
    EXPECT_FALSE(f.canfire);
    EXPECT_EQ(f.nextField, f.normalFOV);
    int clip = f.currentammo;
    t.input().hold("Fire1");
    t.run(0.5);
    EXPECT_EQ(f.currentammo, clip) << "no shots while running";
}

TEST(Firearm, AHeldGrenadeButtonThrowsAtMostOncePerSecondAndOnlyWithGrenades) {
    for (int grenades : {0, 5}) {
        TestWorld t;
        FirearmRig r{t};
        auto& f = r.arm<slugger>();
        t.run(FirearmRig::kReady);
        r.rig.selector->grenade = grenades;
        t.input().hold("ThrowGrenade");
        t.run(0.5);
        EXPECT_EQ(f.retract, grenades > 0) << "put away while throwing";
        t.run(2);
        // The button is down for 2.5 s in all, so throws fall at about 0, 1 and 2 s, which makes
        // three. With no grenades the thrower is never told to throw.
        EXPECT_EQ(r.thrower->count("throwstuff"), grenades ? 3 : 0);
        t.input().release("ThrowGrenade");
        t.run(1.2);
        EXPECT_FALSE(r.thrower->object().activeSelf());
        EXPECT_FALSE(f.retract);
        EXPECT_TRUE(f.canfire);
    }
}

TEST(Firearm, TheMeleeButtonSwingsTheAttachmentOnceWhileItIsOut) {
    TestWorld t;
    FirearmRig r{t};
    r.arm<slugger>();
    t.run(FirearmRig::kReady);
    t.input().hold("Melee");
    // The button stays down for many frames, yet the attachment is told to swing once.
    t.run(0.4);
    t.input().release("Melee");
    EXPECT_EQ(r.melee->count("melee"), 1);
    EXPECT_TRUE(r.melee->object().activeSelf());
    t.run(0.5);
    EXPECT_FALSE(r.melee->object().activeSelf());
}

TEST(Firearm, WithCoilAndBoxTheLastShotMovesAShortReserveIntoTheClipAndTopsItUpTo200) {
    TestWorld t;
    FirearmRig r{t};
    r.rig.prefs.TotalAmmo(5);
    r.rig.prefs.ReloadCoil(1);
    r.rig.prefs.BulletBox(1);
    auto& f = r.arm<slugger>();
    t.run(FirearmRig::kReady);
    // The clip is down to its last round with 5 in reserve, less than a full clip.
    f.currentammo = 1;
    fireShots(r, 1);
    // The 5 rounds go straight into the clip with no reload, and the emptied reserve is then
    // filled to 200 in the firearm, the selector and the preferences alike.
    EXPECT_EQ(f.currentammo, 5);
    EXPECT_EQ(f.ammo, 200);
    EXPECT_EQ(r.rig.selector->reserve(), 200);
    EXPECT_EQ(r.rig.prefs.TotalAmmo(), 200);
    EXPECT_FALSE(f.isreloading);
}

TEST(Firearm, ASluggerShotSpawnsItsProjectileAndLaterAShell) {
    TestWorld t;
    FirearmRig r{t};
    // The delay is set before the gun first wakes. It keeps the shell back beyond the frame of the
    // shot, so the projectile can be seen without it; 0.3 s later the shell is out.
    r.arm<slugger>([](slugger& s) { s.shellejectdelay = 0.2f; });
    t.run(FirearmRig::kReady);
    r.rig.look->stop = true;
    fireShots(r, 1);
    EXPECT_EQ(clones(t, "Rocket(Clone)"), 1);
    EXPECT_EQ(clones(t, "Shell(Clone)"), 0);
    t.run(0.3);
    EXPECT_EQ(clones(t, "Shell(Clone)"), 1);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST(Firearm, AGenericShooterCastsItsRaysWithTheSpreadOfThePoseOneFrameLate) {
    TestWorld t;
    FirearmRig r{t};
    eng::SceneObject& wall = t.object("Wall");
    // The wall is centred at the height of the ray point, 1.75, and is 8 units wide, so shots with
    // a little spread still land on it.
    wall.transform().setPosition({0, 1.75f, 12});
    wall.addComponent<eng::BoxCollider>().setSize({8, 8, 1});
    auto& hits = wall.addComponent<arsenal_test::HitLog>();
    r.arm<genericShooter>([](genericShooter& g) {
        g.damage = 35;
        g.force = 300;
        g.spreadNormal = 0.1f;
        g.spreadAim = 0.02f;
    });
    t.run(FirearmRig::kReady);
    EXPECT_EQ(r.rig.pc->CurrentGun_Damage, 35);
    EXPECT_EQ(r.rig.pc->GunForce, 300);
    EXPECT_FLOAT_EQ(r.rays->inaccuracy, 0.1f);
    t.input().hold("Aim");
    t.frames(1);
    // The first frame of aiming still uses the normal spread, because the rays get their value
    // before the pose changes; the second frame brings 0.02.
    EXPECT_FLOAT_EQ(r.rays->inaccuracy, 0.1f);
    t.frames(1);
    EXPECT_FLOAT_EQ(r.rays->inaccuracy, 0.02f);
    t.input().release("Aim");
    fireShots(r, 3);
    EXPECT_EQ(hits.damage.size(), 3u) << "one ray per shot";
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}
