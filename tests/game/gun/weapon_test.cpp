/*
 * Tests a gun from trigger to saved reserve, then the switch that cycles between guns and the
 * button that changes the reload key. Input is set first and acts in the next frame that runs. A
 * gun fills its magazine and reads the reserve in its first frame, so tests that need another
 * round count set it after that frame. The reserve lives in the gun, in Preferences and in the
 * settings store at once, and the static Weapon::Instance names the gun in use, so those shared
 * places are checked along with the gun itself.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/store/settings_service.h"
#include "game/gun/reload_key_button.h"
#include "game/gun/weapon_switching.h"
#include "game/progress/game_manager.h"
#include "gun_rig.h"

using namespace rotline;
using gun_test::GunRig;

TEST(Weapon, StartsWithAFullMagazineAndTheSavedReserve) {
    // The rig's argument is the saved reserve that the gun reads when it starts.
    GunRig rig(140);
    Weapon& w = rig.gun();
    rig.t.frames(1);
    EXPECT_EQ(w.Ammo, 30);
    EXPECT_EQ(w.TotalAmmo, 140);
    EXPECT_EQ(Weapon::Instance.get(), &w);
}

TEST(Weapon, AutomaticFiresEveryCoolDownTicksWhileHeldAndSemiAutomaticOncePerPress) {
    GunRig rig;
    Weapon& automatic = rig.gun();
    rig.t.input().hold("Fire1");
    // The first frame both starts the gun and fires, which takes the magazine from 30 to 29. The
    // count stands at 11 after frame 1, at 10 after frame 2 and at 0 after frame 12, and the
    // second shot comes in frame 13.
    rig.t.frames(1);
    EXPECT_EQ(automatic.Ammo, 29);
    EXPECT_EQ(automatic._CoolDown, 11);
    rig.t.frames(1);
    EXPECT_EQ(automatic._CoolDown, 10);  // one tick a frame at most
    rig.t.frames(10);
    EXPECT_EQ(automatic.Ammo, 29);
    EXPECT_EQ(automatic._CoolDown, 0);
    rig.t.frames(1);
    EXPECT_EQ(automatic.Ammo, 28);
    rig.t.frames(22);  // then a shot every 11 frames: each one's own frame ticks too
    EXPECT_EQ(automatic.Ammo, 26);

    // The mode changes while the trigger is still down. Forty frames would be time for several
    // automatic shots, so an unchanged count shows that a held trigger doesn't count as a new
    // press.
    automatic.mode = fireMode::SEMI_AUTOMATIC;
    rig.t.frames(40);
    EXPECT_EQ(automatic.Ammo, 26);
    rig.t.input().release("Fire1");
    // The release needs a frame of its own, or the gun would see one unbroken hold and no new
    // press.
    rig.t.frames(1);
    rig.t.input().hold("Fire1");
    rig.t.frames(1);
    EXPECT_EQ(automatic.Ammo, 25);
    EXPECT_TRUE(rig.t.log().contains("yes"));
}

TEST(Weapon, LeftShiftOrAnEmptyMagazineGivesTheEmptyClickInsteadOfAShot) {
    GunRig rig;
    Weapon& w = rig.gun();
    rig.t.frames(1);
    rig.t.input().holdKey(eng::Key::LeftShift);
    rig.t.input().hold("Fire1");
    rig.t.frames(2);
    EXPECT_EQ(w.Ammo, 30);
    EXPECT_TRUE(w.Reload_Dry->isPlaying());
    rig.t.input().releaseKey(eng::Key::LeftShift);
    w.Ammo = 0;
    // The click from the first half may still be sounding. Stopping it makes the last check prove
    // that the empty magazine started a new one.
    w.Reload_Dry->stop();
    rig.t.frames(1);
    EXPECT_EQ(w.Ammo, 0);
    EXPECT_TRUE(w.Reload_Dry->isPlaying());
}

TEST(Weapon, AShotAtScenerySpendsARoundFlashesAndLeavesAnImpactForFiveSeconds) {
    GunRig rig;
    Weapon& w = rig.gun();
    w.hit = {"weapons/impact_hole"};
    rig.target("Wall", "Untagged");
    rig.t.frames(1);
    rig.t.input().hold("Fire1");
    rig.t.frames(1);
    // Releasing after one frame keeps the gun to a single shot. Further shots would leave more
    // impacts and spoil the clone counts.
    rig.t.input().release("Fire1");
    EXPECT_EQ(w.Ammo, 29);
    EXPECT_EQ(rig.magazine.text, "29");
    EXPECT_FALSE(w.muzzleflash->particles().empty());
    EXPECT_EQ(rig.clonesOf("ImpactHole"), 1u);
    // Stopping at 4.9 and then at 5.1 seconds brackets the five-second lifetime without depending
    // on the exact frame of removal.
    rig.t.run(4.9);
    EXPECT_EQ(rig.clonesOf("ImpactHole"), 1u);
    rig.t.run(0.2);
    EXPECT_EQ(rig.clonesOf("ImpactHole"), 0u);
}

TEST(Weapon, AShotAtAnEnemyHurtsItThroughTheHubAndDirectlyAndMakesItBleed) {
    for (const char* name : {"Walker", "zombiefat"}) {
        SCOPED_TRACE(name);
        GunRig rig;
        Weapon& w = rig.gun();
        w.damage = 25;
        eng::SceneObject& enemy = rig.enemy(name);
        rig.t.frames(1);
        rig.t.input().hold("Fire1");
        rig.t.frames(1);
        // One shot hurts the enemy twice, and the order matters: a fixed 10 arrives first, then
        // the gun's own `damage` of 25.
        EXPECT_EQ(enemy.getComponent<gun_test::DamageLog>()->amounts, (std::vector<int>{10, 25}));
        // The blood effect is chosen by the enemy's object name, so renaming "zombiefat" in a
        // scene would change which one appears.
        bool fat = std::string(name) == "zombiefat";
        EXPECT_EQ(rig.clonesOf("BloodHitBig"), fat ? 1u : 0u);
        EXPECT_EQ(rig.clonesOf("BloodHit"), fat ? 0u : 1u);
        ASSERT_EQ(enemy.transform().childCount(), 1u);
        EXPECT_EQ(w.Ammo, 29);
    }
}

TEST(Weapon, ReloadsFromTheSavedReserveAndStoresWhatIsLeft) {
    struct Case {
        int ammo, reserve, ammoAfter, reserveAfter;
    };
    // A reload moves the smaller of the missing rounds and the reserve. From 12 rounds 18 are
    // missing: a reserve of 10 gives 22 and leaves 0, while 100 gives 30 and leaves 82. An empty
    // magazine takes 30 of 45 and leaves 15.
    for (const Case& c : {Case{12, 10, 22, 0}, Case{12, 100, 30, 82}, Case{0, 45, 30, 15}}) {
        SCOPED_TRACE(c.reserve);
        GunRig rig(c.reserve);
        Weapon& w = rig.gun();
        rig.t.frames(1);
        w.Ammo = c.ammo;
        rig.t.input().tapKey(eng::Key::R);
        rig.t.frames(1);
        EXPECT_EQ(w.Ammo, c.ammoAfter);
        EXPECT_EQ(w.TotalAmmo, c.reserveAfter);
        EXPECT_EQ(Preferences::Instance().TotalAmmo(), c.reserveAfter);
        // The default of -1 tells a missing setting apart from a stored reserve of 0.
        EXPECT_EQ(eng::Settings::current().getInt("totalammo", -1), c.reserveAfter);
        EXPECT_TRUE(w.am->isPlaying("weapon_reload"));
        EXPECT_EQ(rig.magazine.text, std::to_string(c.ammoAfter));
        EXPECT_EQ(rig.reserve.text, "/" + std::to_string(c.reserveAfter));
    }
}

TEST(Weapon, AFullMagazineIgnoresTheReloadKey) {
    GunRig rig(100);
    Weapon& w = rig.gun();
    rig.t.frames(1);
    // The count is taken just before the key press, so a reload sound would show up as a higher
    // number.
    std::size_t voices = eng::Audio::current().voiceCount();
    rig.t.input().tapKey(eng::Key::R);
    rig.t.frames(1);
    EXPECT_FALSE(w.am->isPlaying());
    EXPECT_EQ(eng::Audio::current().voiceCount(), voices);
    EXPECT_EQ(Preferences::Instance().TotalAmmo(), 100);
}

TEST(Weapon, WithNothingLeftAnywhereTheReloadKeyShowsTheAmmunitionPanelOnce) {
    GunRig rig(0);
    eng::SceneObject& panel = rig.t.object("PnAmmo");
    eng::SceneObject& hud = rig.t.object("pnGamePlay");
    panel.setActive(false);
    auto& level = rig.t.object("GameManager").addComponent<GameManager>();
    level.PnAmmo = &panel;
    level.pnGamePlay = &hud;
    level.setEnabled(false);  // its start asks for panels and ads this test does not build
    // The static instance is set by hand so that the gun's request for the panel reaches this
    // level.
    GameManager::instance = &level;
    Weapon& w = rig.gun();
    rig.t.frames(1);
    w.Ammo = 0;
    rig.t.input().tapKey(eng::Key::R);
    rig.t.frames(1);
    EXPECT_TRUE(panel.activeSelf());
    // Showing the panel also stops the game clock.
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_EQ(w.Ammo, 0);
    EXPECT_EQ(w.TotalAmmo, 0);
}

TEST(Weapon, TheReloadKeyIsTheStoredSettingAndAnUnusableOneFallsBackToRWithOneWarning) {
    struct Case {
        std::string stored;
        eng::Key reloads;
        bool warns;
    };
    // An empty name, an unknown name and one of 10000 letters all count as unusable. "F2" shows
    // that names longer than one letter work.
    const Case cases[] = {{"T", eng::Key::T, false},
                          {"F2", eng::Key::F2, false},
                          {"", eng::Key::R, true},
                          {"NotAKey", eng::Key::R, true},
                          {std::string(10000, 'K'), eng::Key::R, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.substr(0, 12));
        GunRig rig;
        // The key is stored before the gun exists, so the gun finds it from its first frame.
        eng::Settings::current().setString("R", c.stored);
        Weapon& w = rig.gun();
        rig.t.frames(1);
        for (eng::Key key : {eng::Key::R, eng::Key::T, eng::Key::F2}) {
            if (key == c.reloads) continue;
            // Ten rounds leave space in the magazine, so any key that wrongly reloads would change
            // the count.
            w.Ammo = 10;
            rig.t.input().tapKey(key);
            rig.t.frames(1);
            EXPECT_EQ(w.Ammo, 10) << eng::keyName(key);
        }
        rig.t.input().tapKey(c.reloads);
        rig.t.frames(1);
        EXPECT_EQ(w.Ammo, 30);
        // More frames run before the count, so a warning repeated on each frame would be caught.
        rig.t.frames(5);
        EXPECT_EQ(rig.t.log().countContaining("names no key"), c.warns ? 1u : 0u);
        // Falling back to R doesn't overwrite the stored text, even when it is unusable.
        EXPECT_EQ(eng::Settings::current().getString("R", "?"), c.stored);
        // The limit shows that the 10000-letter name is not written to the log whole.
        for (const auto& line : rig.t.log().lines()) EXPECT_LT(line.text.size(), 200u);
    }
}

TEST(Weapon, WithoutACameraSaysSoOnceAndNeverFires) {
    GunRig rig;
    Weapon& w = rig.gun("Carbine");
    w.cam = {};
    rig.target("Wall", "Untagged");
    rig.t.input().hold("Fire1");
    // The trigger is held for thirty frames, so a repeated complaint would raise the error count
    // above one.
    rig.t.frames(30);
    EXPECT_EQ(w.Ammo, 30);
    EXPECT_EQ(rig.t.log().count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(rig.t.log().contains("[Carbine]"));
}

namespace {

// Three guns on one switch, each hidden but the first once it starts.
struct Switching : ::testing::Test {
    // Members are built in this order, and the holder and switcher need the rig's world, so `rig`
    // must stay first.
    GunRig rig;
    eng::SceneObject& holder = rig.t.object("Guns");
    WeaponSwitching& switcher = holder.addComponent<WeaponSwitching>();
    std::vector<Weapon*> guns;

    Switching() {
        for (const char* name : {"Rifle", "Smg", "Carbine"}) {
            guns.push_back(&rig.gun(name));
            switcher.Weapons.push_back(&guns.back()->object());
        }
    }
    // Gives the index of the active gun when exactly one is shown. Two active guns give -2, which
    // matches no index and fails the comparison.
    int shown() {
        int which = -1, count = 0;
        for (std::size_t i = 0; i < guns.size(); ++i)
            if (guns[i]->object().activeSelf()) which = static_cast<int>(i), ++count;
        return count == 1 ? which : -count;
    }
    void pressC() {
        rig.t.input().hold("C");
        rig.t.frames(1);
        rig.t.input().release("C");
    }
};

}  // namespace

TEST_F(Switching, ShowsOneGunAndCyclesBackToTheFirstAfterTheLast) {
    rig.t.frames(2);
    EXPECT_EQ(shown(), 0);
    for (int expected : {1, 2, 0}) {
        pressC();
        // The switch takes time to finish, so 0.6 seconds pass before the result is read.
        rig.t.run(0.6);
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(Weapon::Instance.get(), guns[static_cast<std::size_t>(expected)]);
    }
}

TEST_F(Switching, CarriesTheMagazineCountOverToTheNextGun) {
    rig.t.frames(2);
    rig.t.input().hold("Fire1");
    rig.t.run(0.5);
    rig.t.input().release("Fire1");
    const int left = guns[0]->Ammo;
    // At least one round must be gone, or a full second gun would pass without any count being
    // carried over.
    ASSERT_LT(left, 30);
    pressC();
    // The switcher holds the count from the moment of the key press, and the next gun receives it
    // when the switch is done.
    EXPECT_EQ(switcher.fakeammo, left);
    rig.t.run(0.6);
    EXPECT_EQ(guns[1]->Ammo, left);
    EXPECT_TRUE(rig.t.log().contains("Sucessfuly Update"));
}

TEST(WeaponSwitching, AnEmptyListOrAGunWithoutAWeaponIsOneErrorAndNoSwitch) {
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty);
        GunRig other;
        auto& s = other.t.object("Guns").addComponent<WeaponSwitching>();
        Weapon& only = other.gun();
        // The second case pairs a real gun with a plank that has no Weapon. The switch must be
        // refused before the first gun is hidden or the index moves.
        if (!empty) s.Weapons = {&only.object(), &other.t.object("Plank")};
        other.t.frames(2);
        other.t.input().hold("C");
        other.t.frames(1);
        other.t.run(1);
        EXPECT_EQ(other.t.log().count(eng::LogLevel::Error), 1u);
        EXPECT_TRUE(only.object().activeSelf());
        EXPECT_EQ(s.index, 0);
    }
}

TEST(ReloadKeyButton, StoresTheNextKeyPressedAtOnceAndEscapeKeepsTheOldOne) {
    GunRig rig;
    eng::SceneObject& button = rig.t.object("ReloadKey");
    // The button is inactive until its label is set, since it writes the current key there when it
    // starts.
    button.setActive(false);
    auto& entry = button.addComponent<ReloadKeyButton>();
    entry.label = &rig.t.object("Label", &button.transform()).addComponent<eng::ui::Text>();
    button.setActive(true);
    rig.t.frames(1);
    EXPECT_EQ(entry.label->text, "RELOAD: R");
    entry.Listen();
    // A few frames without a key show that listening goes on until one is pressed.
    rig.t.frames(3);
    rig.t.input().tapKey(eng::Key::T);
    rig.t.frames(1);
    EXPECT_EQ(entry.label->text, "RELOAD: T");
    // A second store opened on the same path reads what has been written out, which proves that
    // the key was saved at once and not just kept in memory.
    eng::StoredSettings reopened(eng::Settings::current().path());
    EXPECT_EQ(reopened.getString("R"), "T");
    entry.Listen();
    rig.t.input().tapKey(eng::Key::Escape);
    rig.t.frames(1);
    EXPECT_FALSE(entry.listening);
    EXPECT_EQ(eng::Settings::current().getString("R"), "T");
    EXPECT_EQ(Weapon::reloadKey(), eng::Key::T);
}
