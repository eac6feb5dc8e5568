#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/paths.h"
#include "engine/core/registry.h"
#include "engine/store/settings_service.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/arsenal/firearm.h"
#include "menu_test.h"
#include "support/briefing.h"

namespace {

using testing_support::MenuTest;

const std::string kEntry1 = "/Canvas/panel_weapons/Details/Detail1";  // the Revolver, 300

struct Shop : MenuTest {
    void openWeapon(int n) {
        tap("/Canvas/MainMenu/Play");
        tap("/Canvas/panel_weapons/Tiles/" + std::to_string(n));
    }
};

TEST_F(Shop, AWeaponCostsExactlyItsPrice) {
    struct Case {
        int cash;
        bool bought;
    };
    for (Case c : {Case{300, true}, Case{299, false}}) {
        prefs.Weapon(1, 0);
        prefs.Cash(c.cash);
        loadMenu();
        openWeapon(1);
        tap(kEntry1 + "/weapon1");
        SCOPED_TRACE(c.cash);
        EXPECT_EQ(prefs.Cash(), c.bought ? 0 : c.cash);
        EXPECT_EQ(prefs.Weapon(1), c.bought ? 1 : 0);
        EXPECT_EQ(text("/Canvas/CashLabel"), std::to_string(prefs.Cash()));
        EXPECT_EQ(shown(kEntry1 + "/weapon1"), !c.bought);
        EXPECT_EQ(shown(kEntry1 + "/Owned/weapon1"), c.bought);
        EXPECT_EQ(shown(kEntry1 + "/Tick"), c.bought);
    }
}

TEST_F(Shop, ABoughtWeaponIsStillOwnedAfterARestart) {
    prefs.Cash(1000);
    loadMenu();
    openWeapon(1);
    tap(kEntry1 + "/weapon1");
    // A restart: the record is read again from the settings file.
    eng::Registry::instance().resetClassState();
    t.world().service<eng::Settings>().open(t.dataDir());
    EXPECT_EQ(rotline::Preferences::Instance().Weapon(1), 1);
    EXPECT_EQ(rotline::Preferences::Instance().Cash(), 700);
    loadMenu();
    openWeapon(1);
    EXPECT_FALSE(shown(kEntry1 + "/weapon1"));
    EXPECT_TRUE(shown(kEntry1 + "/Owned/weapon1"));
    EXPECT_TRUE(shown(kEntry1 + "/Tick"));
}

TEST_F(Shop, EveryBuyCommitsThePriceAndTheGoodsTogether) {
    prefs.Cash(2000);
    loadMenu();
    openWeapon(1);
    prefs.Score(1);  // the first commit of a file syncs more than later ones
    std::uint64_t before = eng::StoredSettings::syncCount();
    prefs.Score(2);
    const std::uint64_t oneCommit = eng::StoredSettings::syncCount() - before;
    for (const char* buy : {"/Canvas/panel_weapons/Details/Detail1/weapon1", "/Canvas/panel_weapons/Supplies/BuyBombs",
                            "/Canvas/panel_weapons/Supplies/BuyAmmo"}) {
        before = eng::StoredSettings::syncCount();
        tap(buy);
        EXPECT_EQ(eng::StoredSettings::syncCount() - before, oneCommit) << buy;
    }
    EXPECT_EQ(prefs.Cash(), 2000 - 300 - 200 - 250);
}

TEST_F(Shop, BombsAndAmmunitionComeInFixedPacksWhateverThePrice) {
    prefs.Cash(1000);
    prefs.Bomb(1);
    prefs.TotalAmmo(5);
    loadMenu();
    openWeapon(0);
    tap("/Canvas/panel_weapons/Supplies/BuyBombs");
    EXPECT_TRUE(shown("/Canvas/ThanksPanel"));
    tap("/Canvas/ThanksPanel/Card/Continue");
    EXPECT_FALSE(shown("/Canvas/ThanksPanel"));
    tap("/Canvas/panel_weapons/Supplies/BuyAmmo");
    EXPECT_EQ(prefs.Bomb(), 11);
    EXPECT_EQ(prefs.TotalAmmo(), 505);
    EXPECT_EQ(prefs.Cash(), 1000 - 200 - 250);
    EXPECT_EQ(text("/Canvas/AmmoLabel"), "505");
}

TEST_F(Shop, APriceThatIsNotADecimalNumberBuysNothingAndNamesTheButton) {
    prefs.Cash(1000);
    loadMenu();
    openWeapon(1);
    at(kEntry1 + "/weapon1").transform().child(0).object().name = "3OO";
    tap(kEntry1 + "/weapon1");
    EXPECT_EQ(prefs.Cash(), 1000);
    EXPECT_EQ(prefs.Weapon(1), 0);
    EXPECT_EQ(t.log().count(eng::LogLevel::Warn), 1u);
    EXPECT_TRUE(t.log().contains("[" + kEntry1 + "/weapon1]"));
}

TEST_F(Shop, ABuyButtonNotNamedByAWeaponTakesTheCashButMarksNothing) {
    prefs.Cash(1000);
    loadMenu();
    openWeapon(1);
    at(kEntry1 + "/weapon1").name = "weapon17";
    tap(kEntry1 + "/weapon17");
    EXPECT_EQ(prefs.Cash(), 700);
    for (int n = 0; n < rotline::Preferences::kWeaponCount; ++n) EXPECT_EQ(prefs.Weapon(n), 0) << n;
}

// Each tile tells where the player stands with its weapon: the free pistol owned, the
// one bought and equipped badged, the rest locked with their price and a dimmed picture.
TEST_F(Shop, TheTilesShowWhatIsLockedOwnedAndEquipped) {
    prefs.Weapon(3, 1);
    prefs.EquipWeaponId("weapon3");
    loadMenu();
    openWeapon(3);
    t.frames(1);
    const std::string tiles = "/Canvas/panel_weapons/Tiles/";
    struct Case {
        int tile;
        bool lock, owned, equipped;
    };
    for (Case c : {Case{0, false, true, false}, Case{3, false, false, true}, Case{5, true, false, false}}) {
        const std::string tile = tiles + std::to_string(c.tile);
        SCOPED_TRACE(tile);
        EXPECT_EQ(shown(tile + "/Lock"), c.lock);
        EXPECT_EQ(shown(tile + "/Owned"), c.owned);
        EXPECT_EQ(shown(tile + "/Equipped"), c.equipped);
        EXPECT_EQ(at(tile + "/Picture").getComponent<eng::ui::Image>()->color.r < 1, c.lock);
    }
    EXPECT_EQ(text(tiles + "5/Lock/Price"), "$1500");
}

// What the player cannot afford greys out and says how much is missing; what they can
// afford offers itself, and changes back the moment the cash is there.
TEST_F(Shop, ABuyThePlayerCannotAffordSaysHowMuchIsMissing) {
    prefs.Cash(1000);
    loadMenu();
    openWeapon(4);  // 1200
    t.frames(1);
    const std::string buy = "/Canvas/panel_weapons/Details/Detail4/weapon4";
    EXPECT_FALSE(button(buy).interactable);
    EXPECT_EQ(text(buy + "/1200"), "Need $200");
    EXPECT_FALSE(tap(buy));
    EXPECT_EQ(text("/Canvas/panel_weapons/Supplies/BuyBombs/200"), "10 BOMBS  $200");
    prefs.Cash(1200);
    t.frames(1);
    EXPECT_TRUE(button(buy).interactable);
    EXPECT_EQ(text(buy + "/1200"), "BUY  $1200");
    prefs.Cash(100);
    t.frames(1);
    EXPECT_EQ(text("/Canvas/panel_weapons/Supplies/BuyBombs/200"), "BOMBS  Need $100");
}

// The detail page's bars: the shown weapon's share of each figure, green where it beats the
// equipped one, red where it falls short, and the equipped weapon's mark on every bar.
TEST_F(Shop, TheDetailBarsCompareTheWeaponWithTheEquippedOne) {
    loadMenu();
    openWeapon(16);  // the rocket launcher against the equipped pistol
    t.frames(1);
    const std::string stats = "/Canvas/panel_weapons/Stats/";
    auto fill = [&](const std::string& bar) { return at(stats + bar + "/Fill").getComponent<eng::ui::Image>(); };
    auto mark = [&](const std::string& bar) { return at(stats + bar + "/Mark").getComponent<eng::ui::RectTransform>(); };
    EXPECT_FLOAT_EQ(fill("Damage")->fillAmount(), 1);  // 150 of 150
    EXPECT_GT(fill("Damage")->color.g, fill("Damage")->color.r);
    EXPECT_GT(fill("FireRate")->color.r, fill("FireRate")->color.g);
    EXPECT_FLOAT_EQ(mark("Damage")->anchoredPosition.x, 300 * 20.f / 150);
    EXPECT_EQ(text(stats + "HandlingLabel"), "Handling  3");
    EXPECT_EQ(text(stats + "Versus"), "marks: your Pistol");
    tap("/Canvas/panel_weapons/Tiles/0");
    t.frames(1);
    EXPECT_EQ(text(stats + "Versus"), "equipped");
    EXPECT_FLOAT_EQ(fill("Damage")->fillAmount(), mark("Damage")->anchoredPosition.x / 300);
}

TEST_F(Shop, AFreshInstallEquipsTheFirstWeapon) {
    prefs.EquipWeaponId("");
    loadMenu();
    EXPECT_EQ(prefs.EquipWeaponId(), "weapon0");
}

}  // namespace

namespace {

TEST_F(Shop, APlayerBuysAWeaponEquipsItStartsAnOpenLevelAndHoldsIt) {
    prefs.Cash(500);
    prefs.TotalAmmo(200);
    loadMenu();
    openWeapon(1);
    tap(kEntry1 + "/weapon1");
    tap(kEntry1 + "/Owned/weapon1");
    EXPECT_TRUE(shown("/Canvas/panelLevel"));
    t.frames(1);
    tapAndStep("/Canvas/panelLevel/Grid/Level1");
    EXPECT_EQ(eng::Scenes::activeName(), "LoadingScene");
    EXPECT_EQ(prefs.EquipWeaponId(), "weapon1");
    EXPECT_EQ(prefs.Level(), 1);
    EXPECT_EQ(prefs.Cash(), 200);
    // Through the loading screen into the level, the revolver in hand.
    for (int i = 0; i < 30 && eng::Scenes::activeName() != "GamePlay"; ++i) t.run(0.5);
    ASSERT_EQ(eng::Scenes::activeName(), "GamePlay");
    t.run(1.5);
    EXPECT_TRUE(shown("/playerController/Head/MainCamera/WeaponRoot/weapon1"));
    EXPECT_FALSE(shown("/playerController/Head/MainCamera/WeaponRoot/weapon0"));
}

}  // namespace

namespace {

nlohmann::json catalogue() {
    std::ifstream file(eng::contentDir() / "data" / "weapons.json");
    return nlohmann::json::parse(file);
}

nlohmann::json catalogueEntry(int n) {
    for (const nlohmann::json& w : catalogue())
        if (w["id"] == "weapon" + std::to_string(n)) return w;
    return {};
}

std::vector<int> catalogueNumbers() {
    std::vector<int> numbers;
    for (const nlohmann::json& w : catalogue()) numbers.push_back(rotline::Preferences::ShopWeaponNumber(w["id"]));
    return numbers;
}

struct ShopWeapon : Shop, ::testing::WithParamInterface<int> {};

// Each weapon of the catalogue, bought at its price, is the one in hand in level 1 and
// fires; a minigun has to spin up first and a bow to be drawn ("Aim" held), so fire is held
// until a round has gone.
TEST_P(ShopWeapon, IsBoughtEquippedAndFiresInLevelOne) {
    const int n = GetParam();
    const nlohmann::json weapon = catalogueEntry(n);
    const std::string id = weapon["id"], detail = "/Canvas/panel_weapons/Details/Detail" + std::to_string(n);
    const int price = weapon["price"];
    prefs.Cash(price);
    prefs.TotalAmmo(300);
    loadMenu();
    openWeapon(n);
    if (price > 0) tap(detail + "/" + id);
    EXPECT_EQ(prefs.Cash(), 0);
    tap(detail + "/Owned/" + id);
    t.frames(1);
    tapAndStep("/Canvas/panelLevel/Grid/Level1");
    for (int i = 0; i < 30 && eng::Scenes::activeName() != "GamePlay"; ++i) t.run(0.5);
    ASSERT_EQ(eng::Scenes::activeName(), "GamePlay");
    t.run(1.5);
    testing_support::closeBriefing(t);
    const std::string slot = "/playerController/Head/MainCamera/WeaponRoot/" + id;
    ASSERT_TRUE(shown(slot));
    auto* gun = at(slot).getComponent<rotline::Firearm>();
    ASSERT_NE(gun, nullptr);
    // A weapon with no clip is swung or run by hand: its swing or its motor is heard.
    const bool byHand = weapon["clip"] == 0;
    const int clip = gun->currentammo;
    auto used = [&] { return byHand ? gun->fireAudioSource->isPlaying() : gun->currentammo != clip; };
    if (weapon["member"] == "bow") t.input().hold("Aim");
    t.input().hold("Fire1");
    for (double held = 0; held < 3 && !used(); held += testing_support::TestWorld::kFrame) t.frames(1);
    const bool heard = used();
    t.input().release("Fire1");
    t.input().release("Aim");
    if (byHand) EXPECT_TRUE(heard) << weapon["name"];
    else EXPECT_EQ(gun->currentammo, clip - 1) << weapon["name"];
    t.run(0.5);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShopWeapon, ::testing::ValuesIn(catalogueNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) { return "weapon" + std::to_string(info.param); });

}  // namespace
