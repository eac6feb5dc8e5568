/*
 * Checks the selector that decides which weapon slot is shown and keeps the reserve, the grenades
 * and their labels. Saved progress has to be written before the rig is built, because the selector
 * starts from it, and simulated time must then pass before the weapon appears. Results are read
 * from the slots' active flags, the messages they counted, the label texts and the saved progress.
 * Tests that loop over cases build a new world for each, so nothing carries over.
 */
#include <gtest/gtest.h>

#include "game/arsenal/pickups.h"
#include "game/player/player_rig.h"

using namespace rotline;
using testing_support::PlayerRig;
using testing_support::TestWorld;

namespace {

struct Selector : ::testing::Test {
    // The world has to be declared before the rig, which is built on it and destroyed first.
    TestWorld t;
    PlayerRig rig{t};
    bool shown(int slot) const { return rig.slots.at(static_cast<std::size_t>(slot))->object().activeSelf(); }
};

}  // namespace

TEST_F(Selector, TheSavedWeaponIsShownHalfASecondAfterTheStartAndAnythingElseEquipsWeaponZero) {
    struct Case {
        const char* id;
        int slot;
        bool warns;
    };
    // Slots 0 to 16 can be equipped. 17 is the grenade thrower's slot and is refused like a number
    // out of range, a wrong prefix or no text at all: each warns once and falls back to weapon 0.
    for (Case c : {Case{"weapon0", 0, false}, Case{"weapon7", 7, false}, Case{"weapon16", 16, false}, Case{"weapon17", 0, true},
                   Case{"weapon99", 0, true}, Case{"gun5", 0, true}, Case{"", 0, true}}) {
        TestWorld fresh;
        PlayerRig r{fresh};
        r.prefs.EquipWeaponId(c.id);
        r.build();
        // The looks at 0.4 s and 0.6 s lie on either side of the half second.
        fresh.run(0.4);
        EXPECT_FALSE(r.slots.at(static_cast<std::size_t>(c.slot))->object().activeSelf()) << c.id;
        fresh.run(0.2);
        EXPECT_TRUE(r.slots.at(static_cast<std::size_t>(c.slot))->object().activeSelf()) << c.id;
        EXPECT_EQ(r.slots.at(static_cast<std::size_t>(c.slot))->count("doNormal"), 1) << c.id;
        EXPECT_EQ(r.selector->currentweapon, c.slot) << c.id;
        EXPECT_EQ(fresh.log().count(eng::LogLevel::Warn), c.warns ? 1u : 0u) << c.id;
    }
}

TEST_F(Selector, TheReserveAndGrenadeLabelStartFromTheSavedProgress) {
    rig.prefs.TotalAmmo(250);
    rig.prefs.Bomb(3);
    rig.build();
    EXPECT_EQ(rig.selector->WeaponsAmmo.at(0), 250);
    EXPECT_EQ(rig.selector->greandetext->text, "3");
    EXPECT_EQ(rig.selector->ammotext->text, "10 / 250");
}

TEST_F(Selector, PickedAmmunitionReachesTheWeaponInHandWhateverWeaponItWasFor) {
    for (int equipped : {5, 0}) {
        TestWorld fresh;
        PlayerRig r{fresh};
        r.prefs.TotalAmmo(50);
        r.prefs.EquipWeaponId("weapon" + std::to_string(equipped));
        r.build();
        fresh.run(0.6);
        r.selector->PickAmmo(0, 100);
        EXPECT_EQ(r.selector->WeaponsAmmo.at(0), 150);
        // All weapons draw on the one reserve at index 0, so weapon 5 is told too. The message
        // carries the new total, 50 + 100 = 150, and not the amount picked up.
        EXPECT_EQ(r.slots.at(static_cast<std::size_t>(equipped))->count("pickAmmo 150"), 1) << "equipped " << equipped;
    }
}

TEST_F(Selector, UpdatingTheWeaponAmmunitionSavesItAndRelabelsInTheSameFrame) {
    rig.build();
    rig.selector->currentammo = 17;
    rig.selector->UpdateCurrentWeaponAmmo(40);
    t.frames(1);
    EXPECT_EQ(rig.prefs.TotalAmmo(), 40);
    EXPECT_EQ(rig.selector->ammotext->text, "17 / 40");
    // -1 blanks the whole label, including the 17 rounds in the weapon.
    rig.selector->UpdateCurrentWeaponAmmo(-1);
    t.frames(1);
    EXPECT_EQ(rig.selector->ammotext->text, "");
}

TEST_F(Selector, ThrowingWithoutGrenadesDoesNothing) {
    rig.build();
    t.run(0.6);
    rig.selector->ThrowGrenade();
    t.run(0.5);
    EXPECT_TRUE(shown(0));
    // Slot 17 holds the grenade thrower; it must not appear even briefly in place of the weapon
    // when the stock is empty.
    EXPECT_FALSE(shown(17));
    EXPECT_EQ(rig.thrower->count("throwstuff"), 0);
}

TEST_F(Selector, AGrenadeShowsTheThrowerSlotAndThrows) {
    rig.prefs.Bomb(1);
    rig.build();
    t.run(0.6);
    rig.selector->ThrowGrenade();
    t.run(0.2);
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(17));
    EXPECT_EQ(rig.thrower->count("throwstuff"), 1);
    // The thrower's slot stays up until comeBack is called, which then returns the weapon held
    // before.
    rig.selector->comeBack();
    t.run(0.6);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(17));
}

TEST_F(Selector, WhileAWeaponReloadsTheInventoryButtonDoesNothing) {
    rig.build();
    rig.selector->canswitch = false;
    rig.press("Inventory");
    EXPECT_FALSE(rig.selector->inventoryOn);
    rig.selector->canswitch = true;
    t.frames(1);
    rig.press("Inventory");
    EXPECT_TRUE(rig.selector->inventoryOn);
}

TEST_F(Selector, ALadderHidesTheWeaponInHandOnceAndLeavingItEarlyStillBringsItBack) {
    rig.prefs.EquipWeaponId("weapon3");
    rig.build();
    t.run(0.6);
    rig.player.transform().setPosition({0, 3, 0});
    rig.pc->ladderposition = {0, 3, 0};
    rig.pc->climbladder = true;
    // Four frames are enough for the hiding to begin and too few for it to finish, so the climb
    // ends while the weapon is still being put away.
    t.frames(4);
    ASSERT_TRUE(rig.selector->hideweapons);
    EXPECT_TRUE(shown(3)) << "still on its way out";
    rig.pc->climbladder = false;
    t.run(0.3);
    EXPECT_TRUE(shown(3)) << "back in hand after a brief climb";
    // The climb lasted several frames, but the weapon may be told to retract only once.
    EXPECT_EQ(rig.slots.at(3)->count("doRetract"), 1);
    EXPECT_FALSE(shown(0));
}

TEST_F(Selector, PickUpsFeedTheSelectorOnceAndGoAway) {
    rig.build();
    auto pickup = [&](auto& component) -> eng::SceneObject& {
        eng::SceneObject& o = component.object();
        o.addComponent<eng::BoxCollider>().setTrigger(true);
        o.transform().setPosition({0, 1, 2});
        return o;
    };
    auto& clip = t.object("Clip").addComponent<TriggerClip>();
    clip.ammo = 30;
    auto& gun = t.object("Gun").addComponent<TriggerWeapon>();
    gun.weaponNumber = 4;
    auto& bomb = t.object("Bomb").addComponent<grenadepickup>();
    // Ownership is taken away first, so finding it set later proves that the pickup gave it.
    rig.selector->HaveWeapons.at(4) = false;
    eng::Ref<eng::SceneObject> a(&pickup(clip)), b(&pickup(gun)), c(&pickup(bomb));
    // The player walks forward into all three pickups, which lie together 2 units ahead.
    t.input().setAxis("Vertical", 1);
    t.run(1);
    // Exactly 30, so the clip counted once although the player was walking through its trigger.
    EXPECT_EQ(rig.selector->WeaponsAmmo.at(0), 30);
    EXPECT_TRUE(rig.selector->HaveWeapons.at(4));
    EXPECT_EQ(rig.selector->grenade, 1);
    EXPECT_EQ(rig.prefs.Bomb(), 0) << "the stored count is left alone";
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
}

TEST_F(Selector, ALentWeaponJoinsThePanelOnceGoesIntoTheHandAndIsNeverStored) {
    struct Case {
        int slot;
        std::size_t cards;  // the panel's cards afterwards: weapon 0 and the owned weapon 3 to start with
    };
    // The panel starts with two cards, weapons 0 and 3. Lending either of them adds none, while 5
    // and 16 add one each and make three.
    for (Case c : {Case{3, 2}, Case{5, 3}, Case{16, 3}, Case{0, 2}}) {
        TestWorld fresh;
        PlayerRig r{fresh};
        r.prefs.Weapon(3, 1);
        r.prefs.EquipWeaponId("weapon3");
        r.build();
        fresh.run(0.6);
        // Weapon 3 is already owned, so the stored value is compared with what it was before and
        // not with zero.
        const int ownedBefore = r.prefs.Weapon(c.slot);
        r.selector->weaponLent(c.slot);
        fresh.run(0.6);
        EXPECT_EQ(r.selector->categorieslist.at(0).size(), c.cards) << c.slot;
        EXPECT_EQ(r.selector->currentweapon, c.slot) << c.slot;
        EXPECT_TRUE(r.slots.at(static_cast<std::size_t>(c.slot))->object().activeSelf()) << c.slot;
        EXPECT_EQ(r.prefs.Weapon(c.slot), ownedBefore) << c.slot;
        EXPECT_EQ(r.prefs.EquipWeaponId(), "weapon3") << c.slot;
    }
    rig.build();
    // The grenade slot exists but cannot be lent, and 40 lies beyond the slots; both must throw.
    EXPECT_THROW(rig.selector->weaponLent(weaponselector::kGrenadeSlot), std::out_of_range);
    EXPECT_THROW(rig.selector->weaponLent(40), std::out_of_range);
}
