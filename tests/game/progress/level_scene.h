/*
 * Builds a small world in code for tests of the level controller. build() saves the level number,
 * makes the levels, spawns and canvas panels, hands them to the two components and then runs one
 * frame. The table from panels() drives both the wiring and shownPanels(), so the names created
 * and the names looked up stay the same. Call build() before shown() or shownPanels(), because
 * they find the panels by path in the world.
 */
#pragma once
// A gameplay scene cut down to the level controller: its panels, a level starter with
// a few empty levels and their spawn points, and a cash label.
#include <string>
#include <vector>

#include "engine/ui/rich_text.h"
#include "game/progress/game_manager.h"
#include "game/progress/level_manager.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

namespace testing_support {

struct LevelScene {
    // Held by reference, so the world must outlive the scene.
    TestWorld& t;
    rotline::Preferences& prefs = rotline::Preferences::Instance();
    rotline::LevelManager* starter = nullptr;
    rotline::GameManager* controller = nullptr;

    explicit LevelScene(TestWorld& world) : t(world) {}

    // Builds and starts the scene with `levels` levels; the saved Level is set first.
    void build(int levels, int level = 1) {
        prefs.Level(level);
        eng::SceneObject& root = t.object("LevelManager");
        starter = &root.addComponent<rotline::LevelManager>();
        for (int i = 1; i <= levels; ++i) {
            eng::SceneObject& l = t.object("Level" + std::to_string(i));
            // Levels start switched off, so one found active later was switched on by the code
            // under test.
            l.setActive(false);
            starter->Levels.push_back(&l);
            eng::SceneObject& spawn = t.object("Spawn" + std::to_string(i));
            // Spawn i stands at x = i, so a position tells which spawn was used: x = 2 means
            // Spawn2.
            spawn.transform().setPosition({static_cast<float>(i), 0, 0});
            starter->playerSpawns.push_back(&spawn);
        }
        eng::SceneObject& canvas = t.object("Canvas");
        controller = &t.object("GameManager").addComponent<rotline::GameManager>();
        for (auto [field, name, shown] : panels()) {
            eng::SceneObject& p = t.object(name, &canvas.transform());
            p.setActive(shown);
            controller->*field = &p;
        }
        // Comes after the loop, which is what fills pnLevelComplete, the parent used here.
        controller->nextButton = &t.object("Next", &controller->pnLevelComplete->transform());
        controller->textcash = &t.object("Cash", &canvas.transform()).addComponent<eng::ui::RichText>();
        t.frames(1);
    }

    // The name must be one that build() put under the canvas, as the object found is used
    // directly.
    bool shown(const char* name) const { return t.world().find(std::string("Canvas/") + name)->activeSelf(); }
    // The panels shown, in the order of the controller's fields.
    std::vector<std::string> shownPanels() const {
        std::vector<std::string> out;
        for (auto [field, name, _] : panels())
            if (shown(name)) out.push_back(name);
        return out;
    }

private:
    struct Panel {
        // A pointer to member, so a static table can name fields before a controller exists.
        eng::Ref<eng::SceneObject> rotline::GameManager::*field;
        const char* name;
        bool shown;
    };
    static std::vector<Panel> panels() {
        using G = rotline::GameManager;
        return {{&G::pnLevelComplete, "pnLevelComplete", false},
                {&G::pnGamePlay, "pnGamePlay", true},
                {&G::pnGameOver, "pnGameOver", false},
                {&G::pnPause, "pnPause", false},
                {&G::pnPleaseWait, "pnPleaseWait", true},
                {&G::PnAmmo, "PnAmmo", false},
                {&G::Pnthanks, "Pnthanks", false},
                {&G::pnfailed, "pnfailed", false}};
    }
};

}  // namespace testing_support
