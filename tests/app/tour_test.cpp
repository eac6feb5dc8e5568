// Every screen and panel of the game, visited as a player visits them: taps and keys fed
// through the input layer of the shipped game under a private X server, each screen
// photographed, and each left again by its own way back. A leg of the tour fails on any
// error line, on a way back that is not there (a tap that finds no button is an error
// line, and so is every tap after it on the screen it should have led to), and on a
// picture with nothing on it.
//
// Screens still broken on main are listed in kKnownBroken with the error line or the
// picture they give; the test prints each one it meets, so the list says what is left.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/app/standard_services.h"
#include "engine/core/world.h"
#include "engine/render/png_file.h"
#include "engine/store/settings_service.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"
#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using rotline::Preferences;

// A thing a leg does at `t` seconds of the run's clock: an input-script entry, a picture, or both.
struct Step {
    double t;
    json input;        // null: none
    std::string shot;  // empty: none
};

struct Leg {
    std::string name;
    std::string args;  // start scene and the run's own flags
    std::function<void(Preferences&)> save;
    std::vector<Step> steps;
    double seconds;  // the run's length
};

// What is still broken on main, so the tour says so instead of failing on it: the
// leg, and the text of the error line or the name of the blank picture it gives.
const std::set<std::pair<std::string, std::string>> kKnownBroken = {
    // "scene2", where the pause menu's quit leads, is a caption on black with no way back
    // to the menu yet.
    {"PauseMenu", "scene2"},
    {"PauseMenu", "back_from_scene2"},
    {"PauseMenu", "tap /Canvas/MainMenu/Play"},
};

// Seconds of the run's clock: from the tap on a level's button to its first frames of
// play; from a start in GamePlay to play; and how long level 3 takes to kill a player
// who walks into it.
constexpr double kLoad = 10.5;
constexpr double kStartInPlay = 3;
constexpr double kDeath = 30;

json tap(const std::string& target) { return {{"click", target}}; }
json key(const std::string& name) { return {{"key", name}}; }
Step at(double t, json input, std::string shot = "") { return {t, std::move(input), std::move(shot)}; }
Step shot(double t, std::string name) { return {t, nullptr, std::move(name)}; }

// The settings a leg starts from, stored in its data folder as the game stores them.
void writeSave(const fs::path& data, const std::function<void(Preferences&)>& set) {
    {
        eng::World world;
        eng::installStandardServices(world);
        world.service<eng::Settings>().open(data);
        rotline::PreferencesReset::run();
        set(Preferences::Instance());
    }
    rotline::PreferencesReset::run();
}

// A picture is blank when next to nothing in it differs from its commonest colour.
bool blank(const eng::Pixels& p) {
    std::map<std::uint32_t, int> colours;
    const std::size_t n = p.rgba.size() / 4;
    for (std::size_t i = 0; i < n; i += 7) {
        const std::uint8_t* c = &p.rgba[i * 4];
        colours[(c[0] >> 4) << 8 | (c[1] >> 4) << 4 | c[2] >> 4]++;
    }
    int commonest = 0;
    for (auto& [colour, count] : colours) commonest = std::max(commonest, count);
    const int sampled = static_cast<int>((n + 6) / 7);
    return sampled - commonest < sampled / 100;
}

class Tour : public ::testing::TestWithParam<Leg> {
protected:
    void SetUp() override {
        if (!xvfb_.running()) GTEST_SKIP() << xvfb_.reason();
    }

    // Runs the leg; returns its log lines.
    std::vector<std::string> play(const Leg& leg) {
        const fs::path data = dir_.path() / "data";
        fs::create_directories(data);
        if (leg.save) writeSave(data, leg.save);
        json script = json::array();
        std::string shots;
        for (const Step& s : leg.steps) {
            if (!s.input.is_null()) {
                json entry = s.input;
                entry["t"] = s.t;
                script.push_back(entry);
            }
            if (!s.shot.empty())
                shots += " --screenshot " + (dir_.path() / (s.shot + ".png")).string() + " --at " + std::to_string(s.t);
        }
        std::string flags = leg.args + shots;
        if (!script.empty()) {
            std::ofstream(dir_.path() / "tour.json") << script.dump(1);
            flags += " --input-script " + (dir_.path() / "tour.json").string();
        }
        // Without a length the run ends as the game ends it (the built-in player does).
        if (leg.seconds > 0) flags += " --seconds " + std::to_string(leg.seconds);
        const fs::path log = dir_.path() / "log";
        // Mesa keeps allocations past exit that LeakSanitizer cannot attribute (see the screenshot tests).
        std::string command = "DISPLAY=" + xvfb_.display() + " ASAN_OPTIONS=detect_leaks=0 " + ROTLINE_BIN_DIR +
                              "/rotline --fixed-dt 0.02 --ads nofill --data-dir " + data.string() + " " + flags + " --log " +
                              log.string() + " > /dev/null 2>&1";
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    bool known(const Leg& leg, const std::string& what) {
        for (const auto& [name, text] : kKnownBroken)
            if (name == leg.name && what.find(text) != std::string::npos) {
                std::printf("known, still broken in leg %s: %s\n", name.c_str(), what.c_str());
                return true;
            }
        return false;
    }

    testing_support::Xvfb xvfb_;
    testing_support::TempDir dir_;
};

TEST_P(Tour, EveryScreenShowsSomethingAndHasAWayBackWithoutAnErrorLine) {
    const Leg& leg = GetParam();
    std::vector<std::string> lines = play(leg);
    for (const std::string& line : lines)
        if (line.find(" error: ") != std::string::npos && !known(leg, line)) ADD_FAILURE() << "leg " << leg.name << ": " << line;
    for (const Step& s : leg.steps) {
        if (s.shot.empty()) continue;
        auto picture = eng::readPng((dir_.path() / (s.shot + ".png")).string());
        if (!picture) {
            ADD_FAILURE() << "leg " << leg.name << ": no picture of " << s.shot;
        } else if (blank(*picture) && !known(leg, s.shot)) {
            ADD_FAILURE() << "leg " << leg.name << ": the picture of " << s.shot << " is blank";
        }
    }
}

// The menu's pages from the splash: the shop and every weapon's detail page, a purchase
// and its thanks, the exit dialog, the level grid and each way between them.
Leg menus() {
    Leg leg{"Menus", "--scene Splash", [](Preferences& p) { p.Cash(5000); }, {}, 0};
    auto& s = leg.steps;
    s.push_back(shot(5.5, "main_menu"));
    s.push_back(at(6, tap("/Canvas/MainMenu/Play"), ""));
    s.push_back(shot(6.5, "shop"));
    double t = 7;
    for (int n = 0; n < Preferences::kWeaponCount; ++n, t += 0.5) {
        s.push_back(at(t, tap("/Canvas/panel_weapons/Tiles/" + std::to_string(n))));
        s.push_back(shot(t + 0.3, "weapon_detail_" + std::to_string(n)));
    }
    s.push_back(at(t, tap("/Canvas/panel_weapons/Tiles/1")));
    s.push_back(at(t + 0.5, tap("/Canvas/panel_weapons/Details/Detail1/weapon1")));  // buy it
    s.push_back(shot(t + 1, "bought_weapon"));
    s.push_back(at(t + 1.5, tap("/Canvas/panel_weapons/Supplies/BuyAmmo")));
    s.push_back(shot(t + 2, "bought_ammunition"));
    s.push_back(at(t + 3, tap("/Canvas/panel_weapons/Back")));
    s.push_back(shot(t + 3.5, "main_menu_from_shop"));
    s.push_back(at(t + 4, tap("/Canvas/MainMenu/Exit")));
    s.push_back(shot(t + 4.5, "exit_dialog"));
    s.push_back(at(t + 5, tap("op:btn_Exit_No")));
    s.push_back(at(t + 5.5, tap("/Canvas/MainMenu/Play")));
    s.push_back(at(t + 6, tap("op:btn_Play")));
    s.push_back(shot(t + 6.5, "level_grid"));
    s.push_back(at(t + 7, tap("op:back2")));  // the grid's way to the weapons
    s.push_back(at(t + 7.5, tap("op:btn_Play")));
    s.push_back(at(t + 8, tap("op:btn_back")));
    s.push_back(shot(t + 8.5, "main_menu_from_grid"));
    s.push_back(at(t + 9, tap("/Canvas/MainMenu/Play")));
    leg.seconds = t + 10;
    return leg;
}

// The free-ammunition video in the menu, watched to the end, and its thanks.
Leg menuVideo() {
    Leg leg{"MenuVideo", "--scene Splash --ads fill", nullptr, {}, 0};
    auto& s = leg.steps;
    s.push_back(at(6, tap("/Canvas/MainMenu/Video")));
    s.push_back(shot(7, "video_offer"));
    s.push_back(shot(11.8, "video_thanks"));
    s.push_back(at(12.3, tap("op:btn_Continue")));
    s.push_back(at(13, tap("/Canvas/MainMenu/Play")));
    leg.seconds = 14;
    return leg;
}

// A video that cannot be shown, in the menu.
Leg failedVideo() {
    Leg leg{"FailedVideo", "--scene Splash --ads fail-show", nullptr, {}, 0};
    auto& s = leg.steps;
    s.push_back(at(6, tap("/Canvas/MainMenu/Video")));
    s.push_back(shot(6.5, "menu_video_failed"));
    s.push_back(at(7, tap("op:btn_Continue2")));
    s.push_back(shot(7.5, "main_menu_after_failed_video"));
    s.push_back(at(8, tap("/Canvas/MainMenu/Play")));
    leg.seconds = 9;
    return leg;
}

// A level from the grid, its loading screen, the HUD's pause panel and each way out of it.
Leg level(int n) {
    const std::string name = "level" + std::to_string(n);
    Leg leg{"Level" + std::to_string(n), "--scene Splash", [](Preferences& p) { p.LevelUnlock(3); }, {}, 0};
    auto& s = leg.steps;
    double t = 6;
    s.push_back(at(t, tap("/Canvas/MainMenu/Play")));
    s.push_back(at(t + 0.5, tap("op:btn_Play")));
    s.push_back(at(t + 1, tap("/Canvas/panelLevel/Grid/Level" + std::to_string(n))));
    s.push_back(shot(t + 1.5, name + "_loading"));
    t += 1 + kLoad;
    s.push_back(shot(t, name));
    s.push_back(at(t + 0.5, tap("op:btn_pause")));
    s.push_back(shot(t + 1, name + "_paused"));
    s.push_back(at(t + 1.5, tap("op:btn_resume")));
    s.push_back(at(t + 2, tap("op:btn_pause")));
    s.push_back(at(t + 2.5, tap("op:btn_Replay")));
    t += 2.5 + kLoad;
    s.push_back(shot(t, name + "_replayed"));
    s.push_back(at(t + 0.5, tap("op:btn_pause")));
    s.push_back(at(t + 1, tap("op:btn_MainMenu")));
    s.push_back(shot(t + 3, "main_menu_from_" + name));
    s.push_back(at(t + 3.5, tap("/Canvas/MainMenu/Play")));
    leg.seconds = t + 4;
    return leg;
}

// The keyboard's pause menu in a level, every entry and the page it leads to, the HUD's
// controls, and the weapon panel.
Leg pauseMenu() {
    Leg leg{"PauseMenu", "--scene GamePlay", [](Preferences& p) { p.TotalAmmo(200); }, {}, 0};
    auto& s = leg.steps;
    double t = kStartInPlay;
    s.push_back(at(t, key("Escape")));
    s.push_back(shot(t + 0.5, "pause_menu"));
    s.push_back(at(t + 1, tap("op:settingButtonPressed")));
    s.push_back(shot(t + 1.5, "settings"));
    s.push_back(at(t + 2, tap("op:soundcontrolbuttonpressed")));
    s.push_back(shot(t + 2.5, "sound_settings"));
    s.push_back(at(t + 3, tap("op:soundcontrolBack")));
    s.push_back(at(t + 3.5, tap("op:backButtonPressed")));
    s.push_back(at(t + 4, tap("op:PauseSettings")));
    s.push_back(shot(t + 4.5, "options"));
    s.push_back(at(t + 5, tap("op:SettingsBack")));
    s.push_back(at(t + 5.5, tap("op:MianMenu")));
    s.push_back(shot(t + 6, "main_page"));
    s.push_back(at(t + 6.5, tap("op:MainPageBack")));
    s.push_back(at(t + 7, tap("op:ResumeButton")));
    s.push_back(shot(t + 7.5, "resumed"));
    s.push_back(at(t + 8, key("Tab")));
    s.push_back(shot(t + 9, "weapon_panel"));
    s.push_back(at(t + 9.5, key("Tab")));
    s.push_back(at(t + 10, key("V")));
    s.push_back(at(t + 10.5, key("G")));
    s.push_back(at(t + 11, key("R")));
    s.push_back(at(t + 11.5, key("C")));
    s.push_back(at(t + 12, key("C")));
    s.push_back(at(t + 12.5, key("Space")));
    s.push_back(shot(t + 13.5, "after_the_controls"));
    // Last, as it leaves the level: the pause menu's quit leads to "scene2", which must let the player back.
    s.push_back(at(t + 14, key("Escape")));
    s.push_back(at(t + 14.5, tap("op:quitButtonPressed")));
    s.push_back(shot(t + 16, "scene2"));
    s.push_back(at(t + 16.5, key("Escape")));
    s.push_back(shot(t + 19, "back_from_scene2"));
    s.push_back(at(t + 19.5, tap("/Canvas/MainMenu/Play")));
    leg.seconds = t + 20;
    return leg;
}

// The end of a level played to the end by the built-in player, and the end of a run: the
// player stands in level 3's crossfire until it kills him.
Leg levelComplete() {
    Leg leg{"LevelComplete",
            "--scene GamePlay --autoplay",
            [](Preferences& p) {
                p.TotalAmmo(400);
                p.Bomb(2);
            },
            {shot(1000, "level_complete")},
            0};
    return leg;
}

Leg gameOver() {
    Leg leg{"GameOver", "--scene GamePlay --level 3", [](Preferences& p) { p.TotalAmmo(200); }, {}, 0};
    leg.steps.push_back(at(kStartInPlay, {{"axis", "Vertical"}, {"value", 1}}));
    leg.steps.push_back(shot(kDeath, "game_over"));
    leg.steps.push_back(at(kDeath + 0.5, tap("op:btn_MainMenu")));
    leg.steps.push_back(shot(kDeath + 2.5, "main_menu_from_game_over"));
    leg.seconds = kDeath + 3;
    return leg;
}

void PrintTo(const Leg& leg, std::ostream* out) { *out << leg.name; }

std::vector<Leg> legs() {
    return {menus(), menuVideo(), failedVideo(), level(1), level(2), level(3), pauseMenu(), levelComplete(), gameOver()};
}

INSTANTIATE_TEST_SUITE_P(Shipped, Tour, ::testing::ValuesIn(legs()),
                         [](const ::testing::TestParamInfo<Leg>& info) { return info.param.name; });

}  // namespace
