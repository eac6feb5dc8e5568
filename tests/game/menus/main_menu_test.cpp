/*
 * Plays the shipped main menu as a player would: buttons are tapped by scene path, then the tests
 * check which pages show, what the preferences hold, what was logged and which scene is active.
 * Stored progress that a test depends on is written before the scene loads, so the menu comes up
 * with it in place. Tests that loop over cases reload the scene and rewrite those values each
 * round, because the preferences outlive a scene load. Page changes can be checked right after a
 * tap, while a scene switch needs one more frame.
 */
#include "menu_test.h"

#include <chrono>
#include <thread>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture_library.h"
#include "engine/store/settings_service.h"
#include "engine/ui/image.h"
#include "game/menus/level_selection.h"

namespace {

using testing_support::MenuTest;

// A prefix, not a whole path: the tile's number is appended, so "16" gives the page Detail16.
const std::string kDetails = "/Canvas/panel_weapons/Details/Detail";
const std::string kEquip3 = "/Canvas/panel_weapons/Details/Detail3/Owned/weapon3";
const std::string kEquip0 = "/Canvas/panel_weapons/Details/Detail0/Owned/weapon0";

TEST_F(MenuTest, TheFirstWeaponTileOpensTheWeaponsPageWithItsDetailsAndHidesNoOtherPage) {
    loadMenu();
    at(kDetails + "5").setActive(true);         // a page left open by the scene stays open: the first click hides nothing
    ASSERT_TRUE(tap("/Canvas/MainMenu/Play"));  // bound to the first tile
    EXPECT_FALSE(shown("/Canvas/MainMenu"));
    EXPECT_TRUE(shown("/Canvas/panel_weapons"));
    EXPECT_TRUE(shown(kDetails + "0"));
    EXPECT_TRUE(shown(kDetails + "5"));
}

TEST_F(MenuTest, ClickingTheSameTileTwiceKeepsItsPageAndAnotherTileSwitchesPages) {
    loadMenu();
    tap("/Canvas/MainMenu/Play");  // the menu's play button opens the first weapon
    EXPECT_TRUE(shown(kDetails + "0"));
    // Here the page to hide and the page to show are the same object, so showing the new page
    // first and hiding the old one afterwards would leave nothing open.
    tap("/Canvas/panel_weapons/Tiles/0");
    EXPECT_TRUE(shown(kDetails + "0"));
    tap("/Canvas/panel_weapons/Tiles/16");
    EXPECT_FALSE(shown(kDetails + "0"));
    EXPECT_TRUE(shown(kDetails + "16"));
}

TEST_F(MenuTest, EquippingGreysTheNewEquipButtonFreesTheOldOneAndStoresItsName) {
    // Ownership has to be stored before the menu loads, because the equip button sits under the
    // Owned group and shown() is true only when its parents are active too.
    prefs.Weapon(3, 1);
    loadMenu();
    tap("/Canvas/MainMenu/Play");
    tap("/Canvas/panel_weapons/Tiles/3");
    ASSERT_TRUE(shown(kEquip3));  // owned: the shop list showed its equip button
    tap(kEquip3);
    EXPECT_EQ(prefs.EquipWeaponId(), "weapon3");
    EXPECT_FALSE(button(kEquip3).interactable);
    // weapon0 was the equipped one until this tap, so its button must come back to life in the
    // same step that greys weapon3.
    EXPECT_TRUE(button(kEquip0).interactable);
    EXPECT_TRUE(shown("/Canvas/panelLevel"));  // the shop's equip goes on to the level page
}

TEST_F(MenuTest, TheLevelGridOpensTheUnlockedLevelsAndLocksTheRest) {
    struct Case {
        int unlocked;
        bool multipleLocks;
        std::vector<bool> open;
    };
    for (const Case& c :
         {Case{1, false, {true, false, false}}, Case{2, true, {true, true, false}}, Case{3, false, {true, true, true}}}) {
        prefs.LevelUnlock(c.unlocked);
        // Loaded directly, not through loadMenu(), which would run a frame before the grid's lock
        // settings below could be put in place.
        ASSERT_TRUE(eng::Scenes::loadNow("MainMenu"));
        auto* grid = at("/LevelSelection").getComponent<rotline::LevelSelection>();
        grid->multipleLocks = c.multipleLocks;
        grid->multipleLockSprite = {"circle", "arrow", "soft"};
        t.frames(1);
        tap("/Canvas/MainMenu/Play");
        tap("/Canvas/panel_weapons/Play");
        t.frames(1);
        for (std::size_t j = 0; j < 3; ++j) {
            // Scene names count from 1 and the vectors from 0: with LevelUnlock 2, j = 2 is
            // Level3, the one locked tile of that case.
            std::string level = "/Canvas/panelLevel/Grid/Level" + std::to_string(j + 1);
            SCOPED_TRACE(level + " with LevelUnlock " + std::to_string(c.unlocked));
            EXPECT_EQ(button(level).enabled(), c.open[j]);
            EXPECT_EQ(shown(level + "/lock"), !c.open[j]);
            // With multipleLocks each locked tile takes the sprite at its own index, so Level3
            // shows "soft"; without it Level2 and Level3 share lockSprite.
            if (!c.open[j]) {
                EXPECT_EQ(at(level + "/lock").getComponent<eng::ui::Image>()->sprite,
                          c.multipleLocks ? grid->multipleLockSprite[j] : grid->lockSprite);
            }
        }
    }
}

TEST_F(MenuTest, TheLevelGridMarksOnlyTheLevelLastPlayed) {
    // 0 matches none of the levels 1 to 3, so that round expects no mark at all.
    for (int last : {0, 1, 3}) {
        SCOPED_TRACE(last);
        prefs.LevelUnlock(3);
        prefs.LastPlayed(last);
        ASSERT_TRUE(eng::Scenes::loadNow("MainMenu"));
        t.frames(1);
        // activeSelf() reads the mark's own flag. The level page is not opened in this test, and
        // shown() would also depend on that page.
        for (int level = 1; level <= 3; ++level)
            EXPECT_EQ(at("/Canvas/panelLevel/Grid/Level" + std::to_string(level) + "/lastPlayed").activeSelf(), level == last)
                << level;
    }
}

// Behind the menu: the street of level 1, its looks without its play, seen from a
// camera that drifts; and a picture of each level on its tile.
TEST_F(MenuTest, TheMenuDriftsOverTheFirstLevelAndPicturesEachLevel) {
    loadMenu();
    const eng::Scene& scene = *t.world().activeScene();
    std::size_t meshes = 0, lights = 0, play = 0;
    for (const auto& root : scene.roots()) {
        meshes += root->getComponentsInChildren<eng::MeshRenderer>().size();
        lights += root->getComponentsInChildren<eng::Light>().size();
        // Nav mesh surfaces and colliders go into one sum, so the expected zero rules out both,
        // under whichever root they might hang.
        play += root->getComponentsInChildren<eng::NavMeshSurface>(true).size() +
                root->getComponentsInChildren<eng::Collider>(true).size();
    }
    EXPECT_GT(meshes, 100u);
    EXPECT_GT(lights, 1u);
    EXPECT_EQ(play, 0u);
    const eng::Camera* camera = eng::Camera::main();
    ASSERT_TRUE(camera);
    // A copy, because the transform it is read from moves on during the frames below.
    const eng::Vec3 before = camera->transform().position();
    t.frames(50);
    EXPECT_GT((camera->transform().position() - before).length(), 0.01f);

    // The pictures are drawn on workers: wait for them as a player would, a frame at a time.
    auto made = [](int level) {
        // A width of 1 or less counts as not drawn yet; the finished pictures are checked further
        // down to be over 100 wide.
        return eng::TextureLibrary::current().get("picture:levels/level" + std::to_string(level)).width > 1;
    };
    // The sleep gives the workers real time, which simulated frames alone do not. The cap of 1000
    // rounds, at least ten seconds of sleeping, makes a picture that never arrives fail the width
    // check instead of hanging the test.
    for (int i = 0; i < 1000 && !(made(1) && made(2) && made(3)); ++i) {
        t.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<const eng::Pixels*> pictures;
    for (int level = 1; level <= 3; ++level) {
        const std::string sprite =
            at("/Canvas/panelLevel/Grid/Level" + std::to_string(level) + "/Picture").getComponent<eng::ui::Image>()->sprite;
        EXPECT_EQ(sprite, "picture:levels/level" + std::to_string(level));
        pictures.push_back(&eng::TextureLibrary::current().get(sprite));
        EXPECT_GT(pictures.back()->width, 100) << level;
    }
    // The sprite names differ anyway, so the pixels are compared to show that neighbouring levels
    // do not share one image.
    EXPECT_NE(pictures[0]->rgba, pictures[1]->rgba);
    EXPECT_NE(pictures[1]->rgba, pictures[2]->rgba);
}

TEST_F(MenuTest, ASavedLevelUnlockBelowOneStillOpensLevelOneWithOneWarning) {
    for (int stored : {0, -7}) {
        SCOPED_TRACE(stored);
        // Enough rounds to pass the fifty needed for a start, so the tap on Level1 at the end
        // depends on the unlock alone.
        prefs.TotalAmmo(200);
        prefs.LevelUnlock(stored);
        // The log keeps the lines of the previous round, so the one new warning is measured
        // against the count taken before loading.
        const std::size_t warnings = t.log().count(eng::LogLevel::Warn);
        loadMenu();
        tap("/Canvas/MainMenu/Play");
        tap("/Canvas/panel_weapons/Play");
        t.frames(1);
        EXPECT_FALSE(shown("/Canvas/panelLevel/Grid/Level1/lock"));
        EXPECT_TRUE(shown("/Canvas/panelLevel/Grid/Level2/lock"));
        EXPECT_EQ(t.log().count(eng::LogLevel::Warn), warnings + 1);
        EXPECT_TRUE(t.log().contains("level: [" + std::to_string(stored) + "] is no level to unlock up to, opening level 1"));
        // The bad value is also replaced in the preferences: both 0 and -7 end up stored as 1.
        EXPECT_EQ(prefs.LevelUnlock(), 1);
        tapAndStep("/Canvas/panelLevel/Grid/Level1");
        EXPECT_EQ(eng::Scenes::activeName(), "LoadingScene");
    }
}

TEST_F(MenuTest, ALevelNeedsFiftyRoundsToStart) {
    // One round short of the limit and exactly on it, so an off-by-one in the comparison shows up
    // in one of the two cases.
    for (int ammo : {49, 50}) {
        // Level starts at 1 and Level2 is tapped, so the stored level tells whether the start went
        // through: it stays 1 with 49 rounds and becomes 2 with 50.
        prefs.Level(1);
        prefs.LevelUnlock(2);
        prefs.TotalAmmo(ammo);
        loadMenu();
        tap("/Canvas/MainMenu/Play");
        tap("/Canvas/panel_weapons/Play");
        t.frames(1);
        tapAndStep("/Canvas/panelLevel/Grid/Level2");
        SCOPED_TRACE(ammo);
        EXPECT_EQ(prefs.Level(), ammo < 50 ? 1 : 2);
        EXPECT_EQ(eng::Scenes::activeName(), ammo < 50 ? "MainMenu" : "LoadingScene");
        if (ammo < 50) {
            EXPECT_TRUE(shown("/Canvas/panel_ammo"));
        }
    }
}

TEST_F(MenuTest, TheExitDialogQuitsOrReturnsToTheMainPage) {
    loadMenu();
    tap("/Canvas/MainMenu/Exit");
    EXPECT_TRUE(shown("/Canvas/exit_Panel"));
    tap("/Canvas/exit_Panel/Card/No");
    EXPECT_FALSE(shown("/Canvas/exit_Panel"));
    EXPECT_TRUE(shown("/Canvas/MainMenu"));
    tap("/Canvas/MainMenu/Exit");
    tap("/Canvas/exit_Panel/Card/Yes");
    // The quit is observed through its log line, and the test carries on after it.
    EXPECT_TRUE(t.log().contains("quit requested"));
}

TEST_F(MenuTest, TheStoreButtonsOpenOnlyTheGamesOwnStoreLinks) {
    loadMenu();
    tap("/Canvas/MainMenu/Rate");
    tap("/Canvas/MainMenu/MoreGames");
    EXPECT_TRUE(t.log().contains("open link: market://details?id=com.brantlowgames.rotline"));
    EXPECT_TRUE(t.log().contains("open link: market://search?q=pub:Brantlow+Games"));
    // The count covers the whole test, so a warning from the menu's load would fail it as well as
    // one from the two links.
    EXPECT_EQ(t.log().count(eng::LogLevel::Warn), 0u);
}

TEST_F(MenuTest, TheMenuStartsTheClockAndShowsTheAmmunition) {
    prefs.TotalAmmo(321);
    // A stopped clock, as a paused level has it; the menu must set the scale back to 1 itself.
    eng::Time::setTimeScale(0);
    loadMenu();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(text("/Canvas/AmmoLabel"), "321");
}

TEST_F(MenuTest, TheMenuSaysSoWhenProgressCannotBeSaved) {
    loadMenu();
    EXPECT_FALSE(shown("/Canvas/SaveNotice")) << "hidden while saving works";

    // Another holder of the file leaves this world's store unable to write.
    std::filesystem::create_directories(t.dataDir() / "other");
    // Must be created before the settings service opens the same folder, and as a local it lives
    // to the end of the test, so the second menu load still finds the store unwritable.
    eng::StoredSettings holder(t.dataDir() / "other" / "settings.db");
    t.world().service<eng::Settings>().open(t.dataDir() / "other");
    // Stops here if the store can still write, since the notice would then rightly stay hidden and
    // the checks below would mean nothing.
    ASSERT_FALSE(eng::Settings::current().canSave());
    loadMenu();
    EXPECT_TRUE(shown("/Canvas/SaveNotice"));
    EXPECT_EQ(text("/Canvas/SaveNotice"), "YOUR PROGRESS CANNOT BE SAVED: THE SAVE FILE CANNOT BE WRITTEN");
}

}  // namespace
