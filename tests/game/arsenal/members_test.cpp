// Each member of the firearm family in the player's rig, through the controls a player
// presses: what sets it apart from the plain hit-scan rifle.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <set>

#include "arsenal_scene.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "firearm_rig.h"
#include "game/arsenal/akimbo_shooter.h"
#include "game/arsenal/auto_shooter.h"
#include "game/arsenal/chainsaw.h"
#include "game/arsenal/knife.h"
#include "game/arsenal/machinegun.h"
#include "game/arsenal/minigun.h"
#include "game/arsenal/pump_action.h"
#include "game/arsenal/revolver.h"
#include "game/arsenal/rpg.h"
#include "game/arsenal/shield.h"
#include "game/arsenal/sniper.h"
#include "game/arsenal/swing_weapons.h"
#include "game/arsenal/thumper.h"

using namespace rotline;
using arsenal_test::FirearmRig;
using arsenal_test::gunClip;
using arsenal_test::part;
using arsenal_test::roots;
using testing_support::TestWorld;

namespace {

// Notes each clip of `watched` as it starts, one frame at a time.
struct ClipWatch {
    eng::Animation& animation;
    std::set<std::string> watched;
    std::vector<std::string> started;
    std::set<std::string> playing;

    // A start is the change from not playing to playing between two looks, so a clip held over
    // many frames counts once, and a restart with no stopped frame in between is not seen.
    void step(TestWorld& t) {
        t.frames(1);
        for (const auto& name : watched) {
            bool now = animation.isPlaying(name);
            if (now && !playing.count(name)) started.push_back(name);
            if (now) playing.insert(name);
            else playing.erase(name);
        }
    }
};

// Each call begins with an empty playing set, so a clip already running at its first frame counts
// as started. Clips that start in the same frame are listed in name order, as the set keeps them.
std::vector<std::string> clipsStarted(FirearmRig& r, std::set<std::string> watched, double seconds) {
    ClipWatch watch{*r.gun->getComponent<eng::Animation>(), std::move(watched), {}, {}};
    for (double t = 0; t < seconds; t += TestWorld::kFrame) watch.step(r.t);
    return watch.started;
}

long count(const std::vector<std::string>& clips, const std::string& name) {
    return std::count(clips.begin(), clips.end(), name);
}

// The rounds given here are also the clip size the tests expect a reload to fill up to: armed with
// 6 and emptied later, the gun ends at 6 again. Tests therefore set a part-filled clip after the
// start-up run, not through this argument.
shotgun& armShotgun(FirearmRig& r, int clip) {
    return r.arm<shotgun>([&](shotgun& s) {
        s.currentammo = clip;
        s.projectilecount = 8;
        s.pumpAnim = gunClip(r, "shotgun_pump");
        s.pumpSound = {"pump"};
        s.toreloadAnim = gunClip(r, "shotgun_open");
        s.reloadonceAnim = gunClip(r, "shotgun_insert");
        s.reloadlastAnim = gunClip(r, "shotgun_close");
        s.handshell = &part(r, "HandShell");
    });
}

// Two rounds in the barrels; the left barrel is the rig's muzzle, the right one's flash is off.
Thumper& armDoubleBarrel(FirearmRig& r) {
    return r.arm<Thumper>([&](Thumper& g) {
        g.muzzleLeft = g.muzzle;
        g.muzzleRight = &part(r, "MuzzleRight");
        g.muzzleRight->object().setActive(false);
        g.muzzlesmokeleft = g.muzzlesmokeright = g.muzzlesmoke;
        g.clipShellLeft = &part(r, "ShellLeft");
        g.clipShellRight = &part(r, "ShellRight");
        g.reload2Anim = gunClip(r, "thumper_reload_single");
        g.currentammo = 2;
    });
}

}  // namespace

TEST(Members, AShotgunPumpsAfterTheFirstTwoOfThreeShellsButNotAfterTheLast) {
    TestWorld t;
    FirearmRig r{t};
    // With nothing in reserve, the three rounds set below are all there is to fire, and no reload
    // can mix into the sequence.
    r.rig.prefs.TotalAmmo(0);
    auto& gun = armShotgun(r, 8);
    t.run(FirearmRig::kReady);
    gun.currentammo = 3;
    t.input().hold("Fire1");
    auto clips = clipsStarted(r, {"weapon_fire", "shotgun_pump"}, 2.5);
    t.input().release("Fire1");
    // Three rounds give fire, pump, fire, pump, fire: the shot that takes the count from 1 to 0
    // has no pump after it. The 2.5 seconds must be long enough for the whole sequence.
    EXPECT_EQ(clips, (std::vector<std::string>{"weapon_fire", "shotgun_pump", "weapon_fire", "shotgun_pump", "weapon_fire"}));
    EXPECT_EQ(gun.currentammo, 0);
}

TEST(Members, AShotgunInsertsFourShellsAtATimeNeverPastTheClipOrBelowAnEmptyReserve) {
    struct Case {
        int clipSize, reserve, clip, left;
    };
    // Starting empty, 8 of 100 leaves 92; a reserve of 3 gives a clip of 3 and leaves 0; a clip of
    // 6 takes 4 and then the missing 2, leaving 94.
    for (Case c : {Case{8, 100, 8, 92}, Case{8, 3, 3, 0}, Case{6, 100, 6, 94}}) {
        SCOPED_TRACE(c.clipSize * 1000 + c.reserve);
        TestWorld t;
        FirearmRig r{t};
        r.rig.prefs.TotalAmmo(c.reserve);
        auto& gun = armShotgun(r, c.clipSize);
        t.run(FirearmRig::kReady);
        // No button is pressed after this: an empty clip with rounds in reserve is enough to start
        // the reload.
        gun.currentammo = 0;
        // 0.65 seconds in all: 0.4 for the opening clip, half of a 0.4 insert clip and a small
        // margin, so the rounds must count before the insert clip ends.
        t.run(0.4 + 0.5 * 0.4 + 0.05);  // opened, and the first insert is half done
        EXPECT_EQ(gun.currentammo, std::min(4, c.clip));
        EXPECT_EQ(r.rig.prefs.TotalAmmo(), c.reserve - std::min(4, c.clip)) << "the saved reserve follows each insert";
        t.run(3);
        EXPECT_EQ(gun.currentammo, c.clip);
        EXPECT_EQ(gun.ammo, c.left);
        EXPECT_EQ(r.rig.selector->reserve(), c.left);
        EXPECT_FALSE(gun.isreloading);
    }
}

TEST(Members, ABlasterPumpsAfterItsLastShotToo) {
    TestWorld t;
    FirearmRig r{t};
    r.rig.prefs.TotalAmmo(0);
    auto& gun = r.arm<blaster>([&](blaster& b) {
        b.pumpAnim = gunClip(r, "shotgun_pump");
        b.currentammo = 10;
    });
    t.run(FirearmRig::kReady);
    gun.currentammo = 2;
    t.input().hold("Fire1");
    auto clips = clipsStarted(r, {"shotgun_pump"}, 0.7);
    t.input().release("Fire1");  // before the empty gun stops the game on its panel
    // This second watch starts with an empty playing set, so the split at 0.7 seconds must not
    // fall inside a pump, or that pump would be counted twice.
    auto after = clipsStarted(r, {"shotgun_pump"}, 1);
    clips.insert(clips.end(), after.begin(), after.end());
    EXPECT_EQ(gun.currentammo, 0);
    // Two rounds give two pumps, where the shotgun, which skips the last, would give one.
    EXPECT_EQ(count(clips, "shotgun_pump"), 2);
    EXPECT_EQ(roots(t, "Shell(Clone)"), 2) << "each pump throws out a shell";
}

TEST(Members, AMinigunShootsOnlyOnceItsBarrelsPass500AndStopsTheMomentFireIsReleased) {
    TestWorld t;
    FirearmRig r{t};
    auto& gun = r.arm<minigun>([&](minigun& m) {
        m.servoAudioSource = &r.source("Servo");
        m.servosound = {"minigun_servo"};
        m.barrels = &part(r, "Barrels");
        m.barrelrotatedirection = {0, 0, 1};
        m.currentammo = 200;
        m.fireAnimSpeed = 3;
    });
    t.run(FirearmRig::kReady);
    t.input().hold("Fire1");
    // Stays at -1 if no shot comes within 2 seconds, and then the check on the spin-up time below
    // fails.
    double firstShot = -1;
    for (double at = 0; at < 2 && firstShot < 0; at += TestWorld::kFrame) {
        EXPECT_FALSE(r.rig.selector->AIM->activeSelf() && gun.wantedspeed < minigun::kSpunUp);
        t.frames(1);
        if (gun.currentammo < 200) {
            firstShot = at;
            EXPECT_GE(gun.wantedspeed, minigun::kSpunUp);
        }
    }
    EXPECT_GT(firstShot, 0.6) << "the barrels take most of a second to spin up";
    EXPECT_TRUE(gun.servoAudioSource->isPlaying());
    t.run(1);
    EXPECT_TRUE(r.rig.selector->AIM->activeSelf()) << "the crosshair shows once spun up";
    // Counts the first shot and those in the second after it, so at twenty a second about 21 are
    // expected, well inside the accepted 16 to 24.
    const int fired = 200 - gun.currentammo;
    EXPECT_NEAR(fired, 20, 4) << "twenty rounds a second";
    t.input().release("Fire1");
    // Taken before another frame runs, so even one round fired in the frame after the release
    // fails the check.
    const int clip = gun.currentammo;
    t.run(0.5);
    EXPECT_EQ(gun.currentammo, clip);
    EXPECT_LT(gun.wantedspeed, minigun::kSpunUp);
    EXPECT_LT(gun.servoAudioSource->pitch, 0.8f) << "the whine falls as they spin down";
}

TEST(Members, ARocketLauncherReloadsOnlyWhenEmptyAndWithNothingLeftOnlyClicks) {
    TestWorld t;
    FirearmRig r{t};
    // Two rounds in reserve match the two loaded, so one reload takes them all and the gun can
    // then be tried with nothing left.
    r.rig.prefs.TotalAmmo(2);
    eng::Transform* rocket = nullptr;
    auto& gun = r.arm<RPG>([&](RPG& g) {
        rocket = &part(r, "Rocket");
        g.rocket = rocket;
        g.currentammo = 2;
    });
    t.run(FirearmRig::kReady);
    r.hold("Fire1", TestWorld::kFrame);
    EXPECT_EQ(gun.currentammo, 1);
    EXPECT_FALSE(rocket->object().activeSelf()) << "the rocket has left the tube";
    EXPECT_EQ(roots(t, "Rocket(Clone)"), 1);
    // Held a full second with 1 of 2 rounds loaded and 2 in reserve, so a gun that obeyed the
    // button would be reloading by now.
    r.hold("Reload", 1);
    EXPECT_FALSE(gun.isreloading) << "no reload button";
    r.hold("Fire1", TestWorld::kFrame);
    t.run(0.3);
    EXPECT_TRUE(gun.isreloading) << "empty: it reloads by itself";
    const float length = gun.myanimation->length("weapon_reload");
    // The rounds are expected in early in the clip, long before it ends, so the counts are checked
    // here and not at the end of the reload.
    t.run(0.2 * length);
    EXPECT_EQ(gun.currentammo, 2);
    EXPECT_EQ(gun.ammo, 0);
    EXPECT_TRUE(rocket->object().activeSelf());
    t.run(length);
    gun.currentammo = 0;
    t.input().hold("Fire1");
    t.frames(2);
    EXPECT_EQ(gun.myAudioSource->clip.name, "empty_click");
    EXPECT_FALSE(r.rig.selector->AmmoEmpty->activeSelf()) << "no out-of-ammunition panel";
    // The out-of-ammunition panel stops the game, so a time scale of 1 is a second sign that it
    // did not open.
    EXPECT_EQ(eng::Time::timeScale(), 1);
    t.input().release("Fire1");
    // Raised while the gun is already in use: its own count must stay at 0 even though 50 are now
    // saved.
    r.rig.prefs.TotalAmmo(50);
    t.frames(3);
    EXPECT_EQ(gun.ammo, 0) << "the saved reserve is not taken up again";
}

TEST(Members, AKnifeStrikesWithTheClipsOfItsGripAndAimChangesTheGripOncePerSwitch) {
    TestWorld t;
    FirearmRig r{t};
    r.rig.prefs.TotalAmmo(30);
    eng::SceneObject& wall = t.object("Wall");
    // The box is 0.5 deep, so its near face lies at 2 - 0.25 = 1.75 units along z. It is 4 wide
    // and high, so a small sideways shift of the strike still lands.
    wall.transform().setPosition({0, 1.75f, 2});
    wall.addComponent<eng::BoxCollider>().setSize({4, 4, 0.5f});
    auto& hits = wall.addComponent<arsenal_test::HitLog>();
    auto& blade = r.arm<knife>([&](knife& k) {
        r.rays->impactmelee = {"weapons/impact_dust"};
        k.fireSounds = {{"melee_swing"}, {"melee_hit"}};
        k.fireAnimsA = {gunClip(r, "knife_slash_a1"), gunClip(r, "knife_slash_a2")};
        k.fireAnimsB = {gunClip(r, "knife_slash_b1"), gunClip(r, "knife_slash_b2")};
        k.readytoA = gunClip(r, "knife_ready_a");
        k.readytoB = gunClip(r, "knife_ready_b");
        k.hideA = gunClip(r, "knife_hide_a");
        k.hideB = gunClip(r, "knife_hide_b");
        k.switchA = gunClip(r, "knife_switch_a");
        k.switchB = gunClip(r, "knife_switch_b");
    });
    t.run(FirearmRig::kReady);
    EXPECT_EQ(r.rig.selector->reserve(), 30) << "a blade adds nothing to the reserve";
    EXPECT_FALSE(r.rig.selector->ammotext->object().activeSelf()) << "and shows no ammunition";
    r.hold("Fire1", TestWorld::kFrame);
    auto& animation = *r.gun->getComponent<eng::Animation>();
    EXPECT_TRUE(animation.isPlaying("knife_slash_a1") || animation.isPlaying("knife_slash_a2"));
    EXPECT_TRUE(hits.damage.empty()) << "the blade lands a moment later";
    t.run(0.5);
    EXPECT_EQ(hits.damage.size(), 1u);
    // Held for 0.9 seconds, aim switches the grip three times: to B, back to A and to B again. An
    // odd count leaves the knife in grip B, which the checks below build on.
    t.input().hold("Aim");
    auto clips = clipsStarted(r, {"knife_switch_a", "knife_switch_b"}, 0.9);
    t.input().release("Aim");
    EXPECT_EQ(clips, (std::vector<std::string>{"knife_switch_b", "knife_switch_a", "knife_switch_b"}));
    EXPECT_FALSE(blade.isA);
    t.run(0.5);
    r.hold("Fire1", TestWorld::kFrame);
    EXPECT_TRUE(animation.isPlaying("knife_slash_b1") || animation.isPlaying("knife_slash_b2"));
    EXPECT_EQ(blade.hideAnim.name, "knife_hide_b") << "put away from the grip it is in";
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST(Members, ASniperWorksTheBoltAfterFourOfFiveRoundsAndOnceMoreBeforeAimingAfterAReload) {
    TestWorld t;
    FirearmRig r{t};
    r.rig.prefs.TotalAmmo(50);
    auto& rifle = r.arm<sniper>([&](sniper& s) {
        s.ejectshellAnim = gunClip(r, "sniper_bolt");
        s.currentammo = 5;
    });
    t.run(FirearmRig::kReady);
    t.input().hold("Fire1");
    // The 4.5 seconds have to cover five shots, the bolt between them and the start of the reload,
    // with fire held throughout.
    auto clips = clipsStarted(r, {"weapon_fire", "sniper_bolt", "weapon_reload"}, 4.5);
    t.input().release("Fire1");
    ASSERT_EQ(clips.back(), "weapon_reload");
    EXPECT_EQ(count(clips, "weapon_fire"), 5);
    // Five rounds need the bolt between shots, 5 - 1 = 4 times; after the fifth the reload takes
    // over.
    EXPECT_EQ(count(clips, "sniper_bolt"), 4);
    auto closing = clipsStarted(r, {"sniper_bolt"}, 1.5);
    EXPECT_EQ(closing, std::vector<std::string>{"sniper_bolt"}) << "the bolt closes the reload";
    // At this moment the five rounds are in, yet the reload still counts as running, and aiming
    // stays blocked until the bolt clip is done.
    EXPECT_TRUE(rifle.isreloading);
    EXPECT_FALSE(rifle.canaim) << "not while the bolt is worked";
    EXPECT_EQ(rifle.currentammo, 5);
    t.run(1);
    EXPECT_TRUE(rifle.canaim);
    EXPECT_FALSE(rifle.isreloading);
}

TEST(Members, TwinPistolsFireInTurnEachWithItsOwnClipSoundAndShell) {
    TestWorld t;
    FirearmRig r{t};
    auto& guns = r.arm<akimboShooter>([&](akimboShooter& a) {
        a.fireAudioSource1 = &r.source("Shot1");
        a.fireAudioSource2 = &r.source("Shot2");
        a.fireAnim1 = gunClip(r, "akimbo_fire_left");
        a.fireAnim2 = gunClip(r, "akimbo_fire_right");
        a.muzzle1 = &part(r, "Muzzle1");
        a.muzzle2 = &part(r, "Muzzle2");
        a.muzzlesmoke1 = a.muzzlesmoke2 = a.muzzlesmoke;
        a.shellPos1 = &part(r, "ShellPoint1");
        a.shellPos2 = &part(r, "ShellPoint2");
        a.shellPos2->setLocalPosition({0, 0, -20});  // far behind: shells fly sideways, fast
    });
    t.run(FirearmRig::kReady);
    t.input().hold("Fire1");
    // Stepped by hand instead of through clipsStarted, because the shells have to be looked at in
    // the same frames.
    ClipWatch watch{*r.gun->getComponent<eng::Animation>(), {"akimbo_fire_left", "akimbo_fire_right"}, {}, {}};
    // Shells are remembered by address so that each counts once, in the first frame it is seen.
    std::set<const eng::SceneObject*> seen;
    int left = 0, right = 0;
    for (int frame = 0; frame < 35; ++frame) {
        watch.step(t);
        // The second shell point lies 20 units back, so a z below -10 on first sight tells its
        // shells from the first gun's.
        for (const auto& root : t.scene().roots())
            if (root->name == "Shell(Clone)" && seen.insert(root.get()).second)
                (root->transform().position().z < -10 ? right : left) += 1;  // where it appeared
    }
    t.input().release("Fire1");
    const auto& clips = watch.started;
    ASSERT_GE(clips.size(), 4u);
    for (std::size_t i = 0; i < clips.size(); ++i) EXPECT_EQ(clips[i], i % 2 ? "akimbo_fire_right" : "akimbo_fire_left");
    EXPECT_TRUE(guns.fireAudioSource1->isPlaying());
    EXPECT_TRUE(guns.fireAudioSource2->isPlaying());
    EXPECT_FALSE(guns.fireAudioSource->isPlaying()) << "each gun has its own voice";
    const int shots = guns.clipSize - guns.currentammo;
    // Odd-numbered shots belong to the first gun: 5 shots give (5 + 1) / 2 = 3 shells on the left
    // and 5 / 2 = 2 on the right.
    EXPECT_EQ(left, (shots + 1) / 2) << "a shell from each shot of the first gun";
    EXPECT_EQ(right, shots / 2) << "and of the second";
}

TEST(Members, AMachineGunBeltShowsTheRoundsLeftAndTheNextOneGoesWithTheShot) {
    TestWorld t;
    FirearmRig r{t};
    std::vector<eng::Transform*> belt;
    auto& gun = r.arm<machinegun>([&](machinegun& m) {
        // The fields are listed in belt order, so belt[i] is bullet i + 1; the checks by index
        // below depend on it.
        for (auto field : {&machinegun::bullet1, &machinegun::bullet2, &machinegun::bullet3, &machinegun::bullet4,
                           &machinegun::bullet5, &machinegun::bullet6, &machinegun::bullet7, &machinegun::bullet8}) {
            belt.push_back(&part(r, "Bullet" + std::to_string(belt.size() + 1)));
            m.*field = belt.back();
        }
        m.reload2Anim = gunClip(r, "lmg_reload_short");
        m.currentammo = 100;
    });
    t.run(FirearmRig::kReady);
    for (auto* bullet : belt) EXPECT_TRUE(bullet->object().activeSelf());
    gun.currentammo = 3;
    t.frames(1);
    // With 3 rounds left, indices 0 to 3, which are bullets 1 to 4, show and 5 to 8 are hidden.
    // The fourth is the one that leaves with the next shot, so the belt holds one more cartridge
    // than the count.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(belt[static_cast<std::size_t>(i)]->object().activeSelf(), i < 4) << i + 1;
    EXPECT_EQ(gun.nextbullet.get(), belt[3]);
    r.hold("Fire1", TestWorld::kFrame);
    EXPECT_FALSE(belt[3]->object().activeSelf());
    EXPECT_EQ(gun.currentammo, 2);
}

TEST(Members, ARevolverFillsItsChambersOneByOneInTheirOrder) {
    TestWorld t;
    FirearmRig r{t};
    r.rig.prefs.TotalAmmo(10);
    std::vector<eng::Transform*> cylinder;
    auto& gun = r.arm<revolver>([&](revolver& v) {
        for (auto field : {&revolver::bullet1, &revolver::bullet2, &revolver::bullet3, &revolver::bullet4, &revolver::bullet5,
                           &revolver::bullet6}) {
            cylinder.push_back(&part(r, "Bullet" + std::to_string(cylinder.size() + 1)));
            v.*field = cylinder.back();
        }
        v.toreloadAnim = gunClip(r, "revolver_open");
        v.reloadlastAnim = gunClip(r, "revolver_close");
        int chamber = 0;
        for (auto field : {&revolver::reloadB1Anim, &revolver::reloadB2Anim, &revolver::reloadB3Anim, &revolver::reloadB4Anim,
                           &revolver::reloadB5Anim, &revolver::reloadB6Anim})
            v.*field = gunClip(r, "revolver_insert_" + std::to_string(++chamber));
        v.currentammo = 6;
    });
    t.run(FirearmRig::kReady);
    for (auto* bullet : cylinder) EXPECT_TRUE(bullet->object().activeSelf()) << "a full cylinder";
    // Leaves four chambers to fill, so four insert clips are expected below and 10 - 4 = 6 rounds
    // stay in reserve.
    gun.currentammo = 2;
    t.input().hold("Reload");
    t.frames(1);
    t.input().release("Reload");
    auto clips = clipsStarted(r,
                              {"revolver_insert_1", "revolver_insert_2", "revolver_insert_3", "revolver_insert_4",
                               "revolver_insert_5", "revolver_insert_6"},
                              3);
    // The order is 3, 4, 2, 1, not counting up; the inserts for chambers 5 and 6 must not play, as
    // two rounds are still loaded.
    EXPECT_EQ(clips,
              (std::vector<std::string>{"revolver_insert_3", "revolver_insert_4", "revolver_insert_2", "revolver_insert_1"}));
    EXPECT_EQ(gun.currentammo, 6);
    EXPECT_EQ(gun.ammo, 6);
    EXPECT_EQ(r.rig.prefs.TotalAmmo(), 6);
    EXPECT_FALSE(gun.isreloading);
    for (auto* bullet : cylinder) EXPECT_TRUE(bullet->object().activeSelf());
}

TEST(Members, ADoubleBarrelLoadsBothBarrelsWhenEmptyAndOneWithARoundLeft) {
    struct Case {
        int left, clip, reserve;
    };
    // Out of a reserve of 10, the empty gun takes two and leaves 8; with one round in, it takes
    // one and leaves 9.
    for (Case c : {Case{0, 2, 8}, Case{1, 2, 9}}) {
        SCOPED_TRACE(c.left);
        TestWorld t;
        FirearmRig r{t};
        r.rig.prefs.TotalAmmo(10);
        auto& gun = armDoubleBarrel(r);
        t.run(FirearmRig::kReady);
        gun.currentammo = c.left;
        // One frame of the button is enough to start the reload, and the 2.2 seconds below must
        // outlast both the full one and the single one.
        r.hold("Reload", TestWorld::kFrame);
        EXPECT_TRUE(gun.isreloading);
        t.run(2.2);
        EXPECT_FALSE(gun.isreloading);
        EXPECT_EQ(gun.currentammo, c.clip);
        EXPECT_EQ(gun.ammo, c.reserve);
        EXPECT_TRUE(gun.clipShellLeft->object().activeSelf());
        EXPECT_TRUE(gun.clipShellRight->object().activeSelf());
    }
}

TEST(Members, ADoubleBarrelFiresTheLeftBarrelFirstAndTheRightWithTheLastRound) {
    TestWorld t;
    FirearmRig r{t};
    r.rig.prefs.TotalAmmo(0);
    auto& gun = armDoubleBarrel(r);
    t.run(FirearmRig::kReady);
    std::vector<std::string> flashes;
    t.input().hold("Fire1");
    // Ends when the gun is empty; the limit of 200 frames keeps a gun that does not fire from
    // looping for ever.
    for (int frame = 0; frame < 200 && gun.currentammo > 0; ++frame) {
        const int before = gun.currentammo;
        t.frames(1);
        // A drop in the count marks a frame with a shot; the flashes are read in that same frame,
        // before they go out again.
        if (gun.currentammo == before) continue;
        const bool left = gun.muzzleLeft->object().activeSelf(), right = gun.muzzleRight->object().activeSelf();
        flashes.push_back(left && !right ? "left" : right && !left ? "right" : "both or none");
    }
    t.input().release("Fire1");
    t.frames(3);
    EXPECT_EQ(flashes, (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(roots(t, "Shell(Clone)"), 0) << "the spent shells stay in the breech until it is broken open";
}

TEST(Members, ABattleRifleFiresItsOwnGrenadeOnlyWhileGrenadesAreLeft) {
    for (int grenades : {0, 2}) {
        SCOPED_TRACE(grenades);
        TestWorld t;
        FirearmRig r{t};
        // The saved count differs from both selector counts, 0 and 2, so a launcher that used the
        // wrong one would show.
        r.rig.prefs.Bomb(5);
        auto& rifle = r.arm<AutoShooter>([&](AutoShooter& a) {
            a.grenade = {"weapons/launcher_grenade"};
            a.throwAnim = gunClip(r, "rifle_launch");
            a.throwforce = 14;
            a.throwdelay = 0.05f;
        });
        t.run(FirearmRig::kReady);
        r.rig.selector->grenade = grenades;
        // Called directly rather than by a key. The launch comes after throwdelay, 0.05 seconds,
        // well within the 0.2 that follow.
        rifle.ThrowGrenade();
        t.run(0.2);
        EXPECT_EQ(roots(t, "LauncherGrenade(Clone)"), grenades ? 1 : 0);
        EXPECT_EQ(r.rig.selector->grenade, grenades ? grenades - 1 : 0);
        EXPECT_EQ(r.rig.prefs.Bomb(), 5) << "the saved count is left alone";
        EXPECT_EQ(r.thrower->count("throwstuff"), 0) << "the rifle is not put away to throw";
    }
}

TEST(Members, ARaisedShieldHidesTheCrosshairAndCannotFire) {
    TestWorld t;
    FirearmRig r{t};
    auto& guard = r.arm<shield>([&](shield& s) {
        s.guardAnim = gunClip(r, "shield_guard");
        s.unguardAnim = gunClip(r, "shield_unguard");
    });
    t.run(FirearmRig::kReady);
    EXPECT_TRUE(r.rig.selector->AIM->activeSelf());
    t.input().hold("Aim");
    auto raised = clipsStarted(r, {"shield_guard", "shield_unguard"}, 1);
    EXPECT_EQ(raised, (std::vector<std::string>{"shield_guard"}));
    EXPECT_TRUE(guard.isguarding);
    EXPECT_FALSE(r.rig.selector->AIM->activeSelf());
    const int clip = guard.currentammo;
    t.input().hold("Fire1");
    t.run(0.5);
    EXPECT_EQ(guard.currentammo, clip);
    // Fire goes up before aim, so that lowering the shield does not let a shot out.
    t.input().release("Fire1");
    t.input().release("Aim");
    auto lowered = clipsStarted(r, {"shield_guard", "shield_unguard"}, 0.5);
    EXPECT_EQ(lowered, (std::vector<std::string>{"shield_unguard"}));
    EXPECT_TRUE(r.rig.selector->AIM->activeSelf());
    EXPECT_NEAR(eng::Camera::main()->fieldOfView, guard.normalFOV, 1) << "a shield does not zoom";
}

// A member lacking what it needs says which weapon and which field once, and does nothing.
TEST(Members, AMemberMissingARequiredReferenceNamesItAndDoesNothing) {
    struct Case {
        const char* missing;
        std::function<Firearm&(FirearmRig&)> arm;
    };
    // Each case arms a gun that lacks something it needs. The last three pass no setup at all, so
    // the name given is the one lack the gun is expected to report.
    const Case cases[] = {
        {"rayfirer", [](FirearmRig& r) -> Firearm& { return r.arm<genericShooter>([](genericShooter& g) { g.rayfirer = {}; }); }},
        {"fireAnim",
         [](FirearmRig& r) -> Firearm& {
             return r.arm<genericShooter>([](genericShooter& g) { g.fireAnim = {"no_such_clip"}; });
         }},
        {"bullet6",
         [](FirearmRig& r) -> Firearm& {
             return r.arm<revolver>([&r](revolver& v) {  // five cartridges of six
                 for (auto field :
                      {&revolver::bullet1, &revolver::bullet2, &revolver::bullet3, &revolver::bullet4, &revolver::bullet5})
                     v.*field = &part(r, "Bullet");
             });
         }},
        {"bullet1", [](FirearmRig& r) -> Firearm& { return r.arm<machinegun>(); }},
        {"pumpAnim", [](FirearmRig& r) -> Firearm& { return r.arm<shotgun>(); }},
        {"servoAudioSource", [](FirearmRig& r) -> Firearm& { return r.arm<minigun>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        TestWorld t;
        FirearmRig r{t};
        Firearm& gun = c.arm(r);
        t.run(FirearmRig::kReady);
        const int clip = gun.currentammo;
        r.hold("Fire1", 0.5);
        r.hold("Reload", 0.5);
        EXPECT_EQ(gun.currentammo, clip);
        // One error in all, after half a second of each held button: the lack is reported once and
        // not per frame or press.
        EXPECT_EQ(t.log().count(eng::LogLevel::Error), 1u);
        EXPECT_TRUE(t.log().contains("weapon0 has no " + std::string(c.missing)));
    }
}

namespace {

// A wall 2 units ahead of the rig's fire point that notes the "Damage" it is sent and
// takes the mark of a strike.
arsenal_test::HitLog& wallAhead(FirearmRig& r) {
    r.rays->impactmelee = {"weapons/impact_dust"};
    eng::SceneObject& wall = r.t.object("Wall");
    // Its near face is 2 - 0.25 = 1.75 units ahead, inside the reach of 2 that the swung weapons
    // give the fire point.
    wall.transform().setPosition({0, 1.75f, 2});
    wall.addComponent<eng::BoxCollider>().setSize({4, 4, 0.5f});
    return wall.addComponent<arsenal_test::HitLog>();
}

baseballbat& armBat(FirearmRig& r) {
    return r.arm<baseballbat>([&](baseballbat& b) {
        b.fireSounds = {{"melee_swing"}};
        b.fireAnimsA = {gunClip(r, "bat_swing_a"), gunClip(r, "bat_swing_b")};
    });
}

// Besides its two swings this one has an idle clip, and a grenade throw has to wait until that
// clip is back.
flashlight& armFlashlight(FirearmRig& r) {
    return r.arm<flashlight>([&](flashlight& f) {
        f.fireSounds = {{"melee_swing"}};
        f.fireAnims = {gunClip(r, "flashlight_swing_a"), gunClip(r, "flashlight_swing_b")};
        f.idleAnim = gunClip(r, "flashlight_idle");
    });
}

}  // namespace

TEST(Members, ASwungWeaponStrikesAThirdOfASecondIntoItsSwingAndOncePerSwing) {
    for (bool torch : {false, true}) {
        SCOPED_TRACE(torch ? "flashlight" : "baseballbat");
        TestWorld t;
        FirearmRig r{t};
        r.rig.prefs.TotalAmmo(30);
        // The cast gives both branches a common type; a flashlight and a baseballbat reference
        // could not meet in one conditional otherwise.
        SwingWeapon& weapon = torch ? static_cast<SwingWeapon&>(armFlashlight(r)) : armBat(r);
        auto& hits = wallAhead(r);
        t.run(FirearmRig::kReady);
        EXPECT_FLOAT_EQ(r.rays->range, 2) << "its fire point takes its reach";
        EXPECT_EQ(r.rig.selector->reserve(), 30) << "a swung weapon takes nothing from the reserve";
        EXPECT_FALSE(r.rig.selector->ammotext->object().activeSelf());
        t.input().hold("Fire1");
        // The strike is pinned between 0.28 and 0.32 seconds after the press, so a change to the
        // frame length or the strike delay has to fit both runs.
        t.run(0.28);
        EXPECT_TRUE(hits.damage.empty()) << "the swing has not landed yet";
        t.run(0.04);
        EXPECT_EQ(hits.damage, std::vector<float>{50});
        // Brings the time since the press to 0.74 seconds, still with one strike. The 0.3 seconds
        // after it, 1.04 in all, must contain the strike of the second swing.
        t.run(0.42);  // the rest of the swing clip, held through: no second strike in it
        EXPECT_EQ(hits.damage.size(), 1u);
        t.run(0.3);
        t.input().release("Fire1");
        EXPECT_EQ(hits.damage.size(), 2u) << "held on, the next swing follows";
        EXPECT_FALSE(r.rig.selector->AIM->activeSelf()) << "no crosshair";
        EXPECT_FALSE(weapon.retract);
        t.expectNoErrorLines();
    }
}

TEST(Members, AFlashlightIdlesBetweenSwingsAndThrowsAGrenadeOnlyFromItsIdle) {
    TestWorld t;
    FirearmRig r{t};
    armFlashlight(r);
    r.rig.selector->grenade = 3;
    t.run(FirearmRig::kReady + 0.1);
    auto& animation = *r.gun->getComponent<eng::Animation>();
    EXPECT_TRUE(animation.isPlaying("flashlight_idle"));
    r.hold("Fire1", TestWorld::kFrame);
    EXPECT_FALSE(animation.isPlaying("flashlight_idle"));
    // The button stays down from the swing into the idle clip: nothing is thrown in the first 0.3
    // seconds, and exactly one grenade by 0.8, though the button did not come up in between.
    t.input().hold("ThrowGrenade");
    t.run(0.3);
    EXPECT_EQ(r.thrower->count("throwstuff"), 0) << "not in the middle of a swing";
    t.run(0.5);
    t.input().release("ThrowGrenade");
    EXPECT_EQ(r.thrower->count("throwstuff"), 1) << "once the swing is over and the idle clip is back";
}

namespace {

// A saw whose blade zone reaches 1.5 units ahead of it, and a zombie standing in that reach.
struct Saw {
    FirearmRig& r;
    chainsaw& saw;
    triggerdamage& zone;
    eng::MeshRenderer& chain;
    // Null until placeZombie() runs; cut() reads through it, so it may be called only after that.
    eng::SceneObject* zombie = nullptr;

    // Static because the constructor calls it while the references are still being bound.
    static chainsaw& arm(FirearmRig& r) {
        return r.arm<chainsaw>([&](chainsaw& c) {
            c.fireAnim = gunClip(r, "chainsaw_cut");
            c.idleAnim = gunClip(r, "chainsaw_idle");
            c.fireSound = {"chainsaw"};
            eng::SceneObject& blade = r.t.object("Blade", &r.gun->transform());
            blade.transform().setLocalPosition({0, 0, 1.5f});
            // Kinematic, so the blade is not moved by gravity or contacts. As a trigger, its box
            // reports overlaps without pushing what it touches.
            blade.addComponent<eng::Rigidbody>().isKinematic = true;
            auto& box = blade.addComponent<eng::BoxCollider>();
            box.isTrigger = true;
            box.setSize({0.6f, 0.6f, 0.6f});
            auto& zone = blade.addComponent<triggerdamage>();
            zone.damage = 100;
            zone.myAudioSource = &blade.addComponent<eng::AudioSource>();
            // Two parts with close names: bladecollider is the trigger that hurts, blade is the
            // drawn chain whose panning shows it running.
            c.bladecollider = &blade.transform();
            eng::SceneObject& chain = r.t.object("Chain", &r.gun->transform());
            chain.addComponent<eng::MeshRenderer>();
            c.blade = &chain.transform();
        });
    }

    // Members are bound in the order they are declared, so zone and chain can look things up
    // through saw. Declaring either above saw would read an unbound reference.
    explicit Saw(FirearmRig& rig)
        : r(rig),
          saw(arm(rig)),
          zone(*saw.bladecollider->getComponent<triggerdamage>()),
          chain(*saw.blade->getComponent<eng::MeshRenderer>()) {}

    // Once the saw is out, so the zombie stands where the blade is.
    void placeZombie() {
        zombie = &r.t.object("Zombie");
        zombie->transform().setPosition(saw.bladecollider->position());
        zombie->addComponent<Enemy_Master>();
        zombie->addComponent<Enemy_TakeDamage>();
        zombie->addComponent<eng::Rigidbody>().isKinematic = true;
        zombie->addComponent<eng::CapsuleCollider>();
        zombie->addComponent<arsenal_test::HitLog>();
    }

    // Sums the enemy damage logged so far, so a test compares two readings to see what was cut
    // between them.
    int cut() const {
        const auto& d = zombie->getComponent<arsenal_test::HitLog>()->enemyDamage;
        return std::accumulate(d.begin(), d.end(), 0);
    }

    // Both signs have to agree: the zone is switched on and the chain scrolls along its second
    // axis at matpanning.
    bool running() const { return zone.setOn && chain.panning == eng::Vec2{0, saw.matpanning}; }
};

}  // namespace

TEST(Members, AChainsawCutsOnlyWhileFireIsPressedOutsideItsReadyAndHideClipsAndNeverRetracted) {
    TestWorld t;
    FirearmRig r{t};
    Saw s{r};
    // Pressed before the saw is out and not let up, so cutting has to begin by itself once the
    // ready clip ends, between 0.7 and 1.2 seconds.
    t.input().hold("Fire1");
    t.run(0.7);
    EXPECT_FALSE(s.zone.setOn) << "not while the ready clip plays";
    t.run(0.5);
    ASSERT_TRUE(s.running());
    EXPECT_TRUE(s.saw.fireAudioSource->isPlaying());
    EXPECT_TRUE(s.saw.fireAudioSource->loop);
    EXPECT_TRUE(s.saw.myanimation->isPlaying("chainsaw_cut"));
    // Placed only now, when the blade is out and known to be running, so the damage count starts
    // from here.
    s.placeZombie();
    t.run(1);
    // The zone's damage of 100 is dealt over a second, not per touch; the margin of 4 allows for
    // frame steps.
    EXPECT_NEAR(s.cut(), 100, 4) << "a second in the blade";
    t.input().release("Fire1");
    t.frames(1);
    EXPECT_FALSE(s.zone.setOn);
    EXPECT_EQ(s.chain.panning, eng::Vec2{});
    EXPECT_FALSE(s.saw.fireAudioSource->isPlaying());
    EXPECT_TRUE(s.saw.myanimation->isPlaying("chainsaw_idle"));
    const int idle = s.cut();
    t.run(0.5);
    EXPECT_LE(s.cut(), idle + 1) << "a dead blade cuts nothing";

    r.hold("ThrowGrenade", 2 * TestWorld::kFrame);  // whatever the count: the thrower counts
    EXPECT_TRUE(s.saw.retract);
    t.input().hold("Fire1");
    t.frames(2);
    EXPECT_FALSE(s.zone.setOn) << "retracted, with fire still pressed";
    EXPECT_EQ(r.thrower->count("throwstuff"), 1);
    t.input().release("Fire1");
    t.expectNoErrorLines();
}
