// Every screen and panel of the game, visited as a player visits them: taps and keys fed
// through the input layer of the shipped game under a private X server, each screen
// photographed, and each left again by its own way back. A leg of the tour fails on any
// error line, on a way back that is not there (a tap that finds no button is an error
// line, and so is every tap after it on the screen it should have led to), and on a
// picture with nothing on it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/app/standard_services.h"
#include "engine/content/paths.h"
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

// Seconds between one thing a player does and the next, unless a beat says otherwise.
constexpr double kBeat = 0.5;

// One thing in a leg, `after` seconds after the one before it.
struct Beat {
    json input;
    std::string shot;
    double after = kBeat;
};

Beat tap(const std::string& target, double after = kBeat) { return {{{"click", target}}, "", after}; }
Beat key(const std::string& name, double after = kBeat) { return {{{"key", name}}, "", after}; }
Beat hold(const std::string& axis, float value, double after = kBeat) { return {{{"axis", axis}, {"value", value}}, "", after}; }
Beat press(const std::string& button, double after = kBeat) { return {{{"press", button}}, "", after}; }
Beat release(const std::string& button, double after = kBeat) { return {{{"release", button}}, "", after}; }
Beat look(const std::string& picture, double after = kBeat) { return {nullptr, picture, after}; }

struct Leg {
    Leg(std::string name, std::string args, std::function<void(Preferences&)> save = nullptr)
        : name(std::move(name)), args(std::move(args)), save(std::move(save)) {}

    std::string name;
    std::string args;  // start scene and the run's own flags
    std::function<void(Preferences&)> save;
    std::vector<Step> steps;
    double seconds = 0;  // the run's length; 0: as the game ends it
    double t = 0;        // when the last beat came

    // The beats one after another on the run's clock.
    Leg& then(std::initializer_list<Beat> beats) {
        for (const Beat& b : beats) {
            t += b.after;
            steps.push_back({t, b.input, b.shot});
        }
        return *this;
    }
    // Ends the run a moment after the last beat, which is a tap on the main menu: the
    // screen the leg's last way back led to.
    Leg& backAtTheMenu() {
        then({tap("/Canvas/MainMenu/Play")});
        seconds = t + 1;
        return *this;
    }
};

// Seconds of the run's clock: from the splash to the main menu; from the tap on a
// level's button to its first frames of play; from a start in GamePlay to play; and how
// long level 3 takes to kill a player who walks into it.
constexpr double kSplash = 5.5;
constexpr double kLoad = 10.5;
constexpr double kStartInPlay = 3;
constexpr double kDeath = 30;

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

    testing_support::Xvfb xvfb_;
    testing_support::TempDir dir_;
};

TEST_P(Tour, EveryScreenShowsSomethingAndHasAWayBackWithoutAnErrorLine) {
    const Leg& leg = GetParam();
    std::vector<std::string> lines = play(leg);
    for (const std::string& line : lines)
        if (line.find(" error: ") != std::string::npos) ADD_FAILURE() << "leg " << leg.name << ": " << line;
    for (const Step& s : leg.steps) {
        if (s.shot.empty()) continue;
        auto picture = eng::readPng((dir_.path() / (s.shot + ".png")).string());
        if (!picture) {
            ADD_FAILURE() << "leg " << leg.name << ": no picture of " << s.shot;
        } else if (blank(*picture)) {
            ADD_FAILURE() << "leg " << leg.name << ": the picture of " << s.shot << " is blank";
        }
    }
}

// The menu's pages from the splash: the shop and every weapon's detail page, a purchase
// and its thanks, the exit dialog, the level grid and each way between them.
Leg menus() {
    // The first run's grant is taken already, so it does not set the cash back to 100.
    Leg leg{"Menus", "--scene Splash", [](Preferences& p) {
                p.Cash(5000);
                p.FirstReward(1);
            }};
    leg.then({look("main_menu", kSplash), tap("/Canvas/MainMenu/Play"), look("shop")});
    std::ifstream catalogue(eng::contentDir() / "data" / "weapons.json");
    for (const nlohmann::json& w : nlohmann::json::parse(catalogue)) {
        const std::string tile = std::to_string(Preferences::ShopWeaponNumber(w["id"]));
        leg.then({tap("/Canvas/panel_weapons/Tiles/" + tile, 0.2), look("weapon_detail_" + tile, 0.3)});
    }
    leg.then({tap("/Canvas/panel_weapons/Tiles/1", 0.2), tap("/Canvas/panel_weapons/Details/Detail1/weapon1"),  // buy it
              look("bought_weapon"), tap("/Canvas/panel_weapons/Supplies/BuyAmmo"), look("bought_ammunition"),
              tap("/Canvas/panel_weapons/Back", 1), look("main_menu_from_shop"), tap("/Canvas/MainMenu/Exit"),
              look("exit_dialog"), tap("op:btn_Exit_No"), tap("/Canvas/MainMenu/Play"), tap("op:btn_Play"), look("level_grid"),
              tap("op:back2"),  // the grid's way to the weapons
              tap("op:btn_Play"), tap("op:btn_back"), look("main_menu_from_grid")});
    // The settings page, each of its tabs, and back.
    const std::string settings = "/Canvas/SettingsPage/Card/";
    leg.then({tap("/Canvas/MainMenu/Settings"), look("settings_controls")});
    for (const char* tab : {"View", "Graphics", "Sound", "Hud"})
        leg.then({tap(settings + "Tabs/" + tab, 0.2), look(std::string("settings_") + tab, 0.3)});
    leg.then({tap(settings + "Back"), look("main_menu_from_settings")});
    return leg.backAtTheMenu();
}

// The free-ammunition video in the menu, watched to the end, and its thanks.
Leg menuVideo() {
    Leg leg{"MenuVideo", "--scene Splash --ads fill"};
    leg.then({tap("/Canvas/MainMenu/Video", 6), look("video_offer", 1), look("video_thanks", 4.8), tap("op:btn_Continue")});
    return leg.backAtTheMenu();
}

// A video that cannot be shown, in the menu.
Leg failedVideo() {
    Leg leg{"FailedVideo", "--scene Splash --ads fail-show"};
    leg.then({tap("/Canvas/MainMenu/Video", 6), look("menu_video_failed"), tap("op:btn_Continue2"),
              look("main_menu_after_failed_video")});
    return leg.backAtTheMenu();
}

// From the main menu through the level grid into level `n`, with its loading screen.
void intoLevel(Leg& leg, int n, const std::string& name) {
    leg.then({tap("/Canvas/MainMenu/Play", kSplash + kBeat), tap("op:btn_Play"),
              tap("/Canvas/panelLevel/Grid/Level" + std::to_string(n)), look(name + "_loading"), look(name, kLoad - kBeat)});
}

// A level from the grid, its loading screen, the HUD's pause panel and each way out of it.
Leg level(int n) {
    const std::string name = "level" + std::to_string(n);
    Leg leg{"Level" + std::to_string(n), "--scene Splash", [](Preferences& p) { p.LevelUnlock(3); }};
    intoLevel(leg, n, name);
    leg.then({tap("op:btn_pause"), look(name + "_paused"), tap("/LevelPanels/pnPause/Card/Settings"), look(name + "_settings"),
              tap("/LevelPanels/SettingsPage/Card/Back"), tap("op:btn_resume"), tap("op:btn_pause"), tap("op:btn_Replay"),
              look(name + "_replayed", kLoad), tap("op:btn_pause"), tap("op:btn_MainMenu"), look("main_menu_from_" + name, 2)});
    return leg.backAtTheMenu();
}

// A level's gun fired dry: the out-of-ammunition panel, its video and what follows it
// (the thanks and play on, or the failed video), and the way back to the menu. From the
// splash, which brings the ad component, with the fewest rounds the level grid lets out.
Leg outOfAmmunition(const std::string& name, const std::string& ads) {
    Leg leg{name, "--scene Splash --ads " + ads, [](Preferences& p) {
                p.FirstReward(1);  // the splash's gift taken long ago
                p.TotalAmmo(50);
                p.Weapon(2, 1);
                p.EquipWeaponId("weapon2");
            }};
    intoLevel(leg, 1, "level1_" + ads);
    leg.then({tap("op:btnCloseBriefing")});
    if (ads == "fill") leg.then({tap("op:btn_close", 3)});  // the interstitial at the level's start
    leg.then({press("Fire1"), look("out_of_ammunition", 14), release("Fire1"), tap("op:btn_video")});
    if (ads == "fill") {
        leg.then({look("video_in_a_level", 1), look("video_thanks_in_a_level", 5), tap("op:btn_resume2"),
                  look("playing_on_after_the_video"), tap("op:btn_pause"), tap("op:btn_close", 3.5),  // the pause's interstitial
                  tap("op:btn_MainMenu")});
    } else {
        leg.then({look("failed_video_in_a_level"), tap("/LevelPanels/pnfailed/Card/MainMenu")});
    }
    leg.then({look("main_menu_after_running_dry", 2)});
    return leg.backAtTheMenu();
}

// The keyboard's pause menu in a level, every entry and the page it leads to, the HUD's
// controls, the weapon panel, and the training yard its quit leads to.
Leg pauseMenu() {
    Leg leg{"PauseMenu", "--scene GamePlay", [](Preferences& p) { p.TotalAmmo(200); }};
    leg.then({tap("op:btnCloseBriefing", kStartInPlay)});
    leg.then({key("Escape"), look("pause_menu"), tap("op:settingButtonPressed"), look("settings"),
              tap("op:soundcontrolbuttonpressed"), look("sound_settings"), tap("op:soundcontrolBack"),
              tap("op:backButtonPressed"), tap("op:PauseSettings"), look("options"), tap("op:SettingsBack"), tap("op:MianMenu"),
              look("main_page"), tap("op:MainPageBack"), tap("op:ResumeButton"), look("resumed"), key("Tab"),
              look("weapon_panel", 1), key("Tab")});
    for (const char* control : {"V", "G", "R", "C", "C", "Space"}) leg.then({key(control)});
    leg.then({look("after_the_controls", 1),
              // Last, as it leaves the level: the pause menu's quit leads to the training yard.
              key("Escape"), tap("op:quitButtonPressed"), look("training_yard", 1.5), key("Escape"), look("training_yard_paused"),
              tap("op:btn_MainMenu"), look("main_menu_from_the_training_yard", 2)});
    return leg.backAtTheMenu();
}

// The end of a level played to the end by the built-in player, and the end of a run: the
// player stands in level 3's crossfire until it kills him.
Leg levelComplete() {
    Leg leg{"LevelComplete", "--scene GamePlay --autoplay", [](Preferences& p) {
                p.TotalAmmo(400);
                p.Bomb(2);
            }};
    return leg.then({look("level_complete", 1000)});
}

Leg gameOver() {
    Leg leg{"GameOver", "--scene GamePlay --level 3", [](Preferences& p) { p.TotalAmmo(200); }};
    leg.then({tap("op:btnCloseBriefing", kStartInPlay), hold("Vertical", 1), look("game_over", kDeath - kStartInPlay - kBeat),
              tap("op:btn_MainMenu"), look("main_menu_from_game_over", 2)});
    leg.seconds = leg.t + 0.5;
    return leg;
}

void PrintTo(const Leg& leg, std::ostream* out) { *out << leg.name; }

std::vector<Leg> legs() {
    return {menus(),
            menuVideo(),
            failedVideo(),
            level(1),
            level(2),
            level(3),
            outOfAmmunition("OutOfAmmunition", "fill"),
            outOfAmmunition("OutOfAmmunitionFailedVideo", "fail-show"),
            pauseMenu(),
            levelComplete(),
            gameOver()};
}

INSTANTIATE_TEST_SUITE_P(Shipped, Tour, ::testing::ValuesIn(legs()),
                         [](const ::testing::TestParamInfo<Leg>& info) { return info.param.name; });

}  // namespace
