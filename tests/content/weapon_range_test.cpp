// The weapon range ("corridors") as a player meets it: reached from the level grid, every
// weapon of the rig taken from its rack and tried on a target, the restart and the quit,
// and a saved record that only the rounds fired have changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/quit.h"
#include "engine/core/scene_query.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "game/arsenal/bows.h"
#include "game/arsenal/chainsaw.h"
#include "game/arsenal/range_target.h"
#include "game/arsenal/weapon_rack.h"
#include "game/arsenal/weaponselector.h"
#include "game/enemies/enemy_health.h"
#include "game/player/look.h"
#include "game/player/playercontroller.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

// Stands the player `back` metres behind `spot` on the floor and turns the body and the
// head onto it, as the mouse would.
void standFacing(eng::Vec3 spot, float back) {
    // Moves the player first and aims second, because both angles depend on where the player ends
    // up. The scene must hold a player with both look components, or at(0) throws.
    eng::World& world = eng::World::current();
    playerrotate& body = *eng::enabledInScenes<playerrotate>(world).at(0);
    camerarotate& head = *eng::enabledInScenes<camerarotate>(world).at(0);
    eng::Vec3 flat = spot - playercontroller::instance->transform().position();
    flat.y = 0;
    // A player within a centimetre of the spot has no usable direction to it, so +z is taken and a
    // division by zero avoided.
    const eng::Vec3 away = flat.length() > 0.01f ? flat * (1 / flat.length()) : eng::Vec3{0, 0, 1};
    // Backs off along the line the player was already on: from the origin, with the spot at z 10
    // and back 2.5, the player lands at z 7.5.
    playercontroller::instance->transform().setPosition({spot.x - away.x * back, 0.1f, spot.z - away.z * back});
    // Reads the position again after the move. The eye is taken to be 1.75 above the player's
    // origin.
    const eng::Vec3 to = spot - (playercontroller::instance->transform().position() + eng::Vec3{0, 1.75f, 0});
    const float yaw = std::atan2(to.x, to.z) * eng::kRadToDeg;
    body.rotationX += std::remainder(yaw - body.transform().eulerAngles().y, 360.0f);
    head.rotationY = std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * eng::kRadToDeg;
}

// The button is down for exactly one frame. Its release is seen only by a later frame, so run the
// world before pressing the same button again.
void press(TestWorld& t, const char* button) {
    t.input().hold(button);
    t.frames(1);
    t.input().release(button);
}

// Sorted by slot so that front and back name fixed racks, the lowest and the highest number,
// whatever order the lookup gives.
std::vector<WeaponRack*> racksInSlotOrder() {
    std::vector<WeaponRack*> racks = eng::enabledInScenes<WeaponRack>(eng::World::current());
    std::sort(racks.begin(), racks.end(),
              [](const WeaponRack* a, const WeaponRack* b) { return a->weaponNumber < b->weaponNumber; });
    return racks;
}

// Sums over all targets, so a hit counts even if the shot or blast reaches another target than the
// one aimed at.
float damageToTargets() {
    float sum = 0;
    for (const RangeTarget* target : eng::enabledInScenes<RangeTarget>(eng::World::current())) sum += target->damageTaken;
    return sum;
}

// The part of the record that a visit to the range must leave alone. The ammo reserve is left out
// because firing draws on it.
struct Saved {
    int cash, level, unlocked, lastPlayed;
    std::string equipped;
    std::vector<int> owned;
};

Saved saved() {
    const Preferences& p = Preferences::Instance();
    // The values follow the order of the fields. Four of them are plain ints in a row, so a swap
    // would compile and go unnoticed.
    Saved s{p.Cash(), p.Level(), p.LevelUnlock(), p.LastPlayed(), p.EquipWeaponId(), {}};
    for (int i = 0; i < Preferences::kWeaponCount; ++i) s.owned.push_back(p.Weapon(i));
    return s;
}

void expectUnchanged(const Saved& before) {
    const Saved now = saved();
    EXPECT_EQ(now.cash, before.cash);
    EXPECT_EQ(now.level, before.level);
    EXPECT_EQ(now.unlocked, before.unlocked);
    EXPECT_EQ(now.lastPlayed, before.lastPlayed);
    EXPECT_EQ(now.equipped, before.equipped);
    EXPECT_EQ(now.owned, before.owned);
}

// Call it before saved() and before the scene loads, so that the snapshot and the scene start from
// the same record. The reserve of 5000 is also the mark the tests compare with to see that rounds
// were spent.
void stockThePlayer() {
    Preferences& prefs = Preferences::Instance();
    prefs.Cash(75);
    prefs.Level(2);
    prefs.LevelUnlock(2);
    prefs.LastPlayed(2);
    prefs.EquipWeaponId("weapon0");
    prefs.TotalAmmo(5000);
    prefs.Bomb(2);
}

}  // namespace

TEST(WeaponRange, EveryRackGivesItsWeaponWhichFiresOrSwingsAtATargetThatTakesDamage) {
    TestWorld t;
    stockThePlayer();
    const Saved before = saved();
    ASSERT_TRUE(eng::Scenes::loadNow("corridors"));
    t.run(1);
    weaponselector& selector = *playercontroller::instance->inventory;
    const std::vector<WeaponRack*> racks = racksInSlotOrder();
    ASSERT_EQ(racks.size(), selector.Weapons.size() - 1) << "every slot of the rig but the grenade thrower has a rack";
    // One target is aimed at for all weapons, while damage is counted over all of them.
    const RangeTarget& target = *eng::enabledInScenes<RangeTarget>(t.world()).at(0);
    const eng::Vec3 aim = target.transform().position();

    for (WeaponRack* rack : racks) {
        SCOPED_TRACE("weapon" + std::to_string(rack->weaponNumber));
        const eng::Transform& at = rack->transform();
        // Puts the player 0.9 in front of the rack, on the side it faces, and a little above the
        // floor. The world runs on before the press, so that Action comes with the player already
        // in place.
        playercontroller::instance->transform().setPosition(at.position() + at.forward() * 0.9f + eng::Vec3{0, 0.1f, 0});
        t.run(0.2);
        press(t, "Action");
        t.run(1);
        // Fatal, because without this weapon in hand the damage below would be credited to the one
        // before it.
        ASSERT_TRUE(rack->taken);
        ASSERT_EQ(selector.currentweapon, rack->weaponNumber);
        EXPECT_TRUE(selector.Weapons.at(static_cast<std::size_t>(rack->weaponNumber))->object().activeInHierarchy());

        // A bow is drawn before it looses; a chainsaw's blade reaches a short arm's length.
        const auto& weapon = selector.Weapons.at(static_cast<std::size_t>(rack->weaponNumber))->object();
        // Decides both the hold on Aim and the wait before firing: 1.5 seconds for a bow, 0.3 for
        // the rest.
        const bool drawn = weapon.getComponent<bow>() != nullptr;
        standFacing(aim, weapon.getComponent<chainsaw>() ? 1.2f : 2.5f);
        if (drawn) t.input().hold("Aim");
        t.run(drawn ? 1.5 : 0.3);
        // Read after the aiming and just before the trigger, so that only this weapon's damage is
        // counted.
        const float damageBefore = damageToTargets();
        // Held fire, or for a charge one press to set it and presses to set it off.
        for (int press = 0; press < 3 && damageToTargets() == damageBefore; ++press) {
            t.input().hold("Fire1");
            // Each press lasts until damage shows or 4 seconds pass. A charge deals none while it
            // is being set, so its first press runs the full time and a later one sets it off.
            for (double held = 0; held < 4 && damageToTargets() == damageBefore; held += 0.1) t.run(0.1);
            t.input().release("Fire1");
            t.run(0.3);
        }
        t.input().release("Aim");
        EXPECT_GT(damageToTargets(), damageBefore);
        // An emptied clip reloads of itself a moment later, and the next rack waits for that.
        t.run(1);
        // The selector refuses a switch during a reload, and the next rack would then ignore its
        // press. The wait ends after 20 seconds at most.
        for (double waited = 0; waited < 20 && !selector.canswitch; waited += 0.1) t.run(0.1);
    }
    // The rounds came out of the saved reserve; nothing taken from a rack was bought.
    EXPECT_LT(Preferences::Instance().TotalAmmo(), 5000);
    expectUnchanged(before);
    t.expectNoErrorLines();
}

TEST(WeaponRange, ARackIgnoresThePressWhileTheWeaponInHandReloads) {
    TestWorld t;
    stockThePlayer();
    ASSERT_TRUE(eng::Scenes::loadNow("corridors"));
    t.run(1);
    // The rack with the highest slot number, so that taking it is a real change from the weapon in
    // hand.
    WeaponRack& rack = *racksInSlotOrder().back();
    const eng::Transform& at = rack.transform();
    playercontroller::instance->transform().setPosition(at.position() + at.forward() * 0.9f + eng::Vec3{0, 0.1f, 0});
    // A shot first, so that the clip has room for the reload.
    t.press("Fire1", 0.1);
    t.run(0.3);
    press(t, "Reload");
    t.run(0.2);
    // Proves that the reload is still going when Action is pressed; had it ended, the refusal
    // below would show nothing.
    ASSERT_FALSE(playercontroller::instance->inventory->canswitch);
    press(t, "Action");
    t.run(0.2);
    EXPECT_FALSE(rack.taken);
    // Long enough for the reload to end. The same press from the same place then works, which
    // shows that the reload, and not the distance, held the first one back.
    t.run(3);
    press(t, "Action");
    t.run(1);
    EXPECT_TRUE(rack.taken);
    EXPECT_EQ(playercontroller::instance->inventory->currentweapon, rack.weaponNumber);
    t.expectNoErrorLines();
}

TEST(WeaponRange, IsReachedFromTheLevelGridRestartsOnItsButtonAndPaysNothingForItsZombies) {
    TestWorld t;
    stockThePlayer();
    const Saved before = saved();
    ASSERT_TRUE(eng::Scenes::loadNow("MainMenu"));
    t.run(1);
    t.tap("/Canvas/MainMenu/Play");
    t.tap("/Canvas/panel_weapons/Play");
    ASSERT_TRUE(t.shown("/Canvas/panelLevel/WeaponRange"));
    t.tap("/Canvas/panelLevel/WeaponRange");
    // The button's scene change is given time to finish, up to 5 seconds in steps of a half; the
    // check below fails if it has not.
    for (int i = 0; i < 10 && eng::Scenes::activeName() != "corridors"; ++i) t.run(0.5);
    ASSERT_EQ(eng::Scenes::activeName(), "corridors");
    t.run(3);

    // The spawner's zombies walk the lane; the pistol in hand puts them down.
    const int kills = Enemy_Health::KillsCounter;
    t.input().hold("Fire1");
    // Counts three kills beyond those already on the counter, and gives up after 60 seconds.
    for (double waited = 0; waited < 60 && Enemy_Health::KillsCounter < kills + 3; waited += 0.1) {
        Enemy_Health* nearest = nullptr;
        // Nearest here means the lowest z along the lane, not the shortest distance: a zombie at z
        // 4 is taken before one at z 9.
        for (Enemy_Health* e : eng::enabledInScenes<Enemy_Health>(t.world()))
            if (!e->dead && (!nearest || e->transform().position().z < nearest->transform().position().z)) nearest = e;
        // Places the player anew 6 metres from the target at each step, so the range stays the
        // same however far the zombie has walked.
        if (nearest) standFacing(nearest->transform().position() + eng::Vec3{0, 1.3f, 0}, 6);
        t.run(0.1);
    }
    t.input().release("Fire1");
    ASSERT_GE(Enemy_Health::KillsCounter, kills + 3);
    t.run(1);
    EXPECT_LT(Preferences::Instance().TotalAmmo(), 5000);
    expectUnchanged(before);

    // Restart brings the range back as it was: every rack full again.
    racksInSlotOrder().front()->taken = true;
    t.input().tapKey(eng::Key::Escape);
    t.frames(2);
    ASSERT_EQ(eng::Time::timeScale(), 0);
    t.tap("op:restart");
    t.run(1);
    ASSERT_EQ(eng::Scenes::activeName(), "corridors");
    EXPECT_EQ(eng::Time::timeScale(), 1);
    // The racks are looked up again, since pointers taken before the restart may belong to objects
    // that are gone.
    for (const WeaponRack* rack : racksInSlotOrder()) EXPECT_FALSE(rack->taken) << rack->weaponNumber;

    press(t, "Quit");
    // Quitting only raises a request that the test can read. The world lives on, so the record and
    // the log can still be checked afterwards.
    EXPECT_TRUE(t.world().service<eng::QuitRequest>().requested());
    expectUnchanged(before);
    t.expectNoErrorLines();
}
