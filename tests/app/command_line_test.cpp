/*
 * Runs the built rotline program as a child process and judges it from outside: by its exit code,
 * its printed lines, the settings database and the JSON dump it leaves. The tests that play scenes
 * give the program a temporary data folder, so each starts without earlier progress. Most pass
 * --fixed-dt 0.02, which makes times in the game predictable enough to script taps and compare log
 * stamps. The helpers below start the program and read back what it stored.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/test_world.h"
#include "support/xvfb.h"

namespace {

struct Outcome {
    // Stays -1 when the command could not be started or did not exit normally, which no test here
    // expects.
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// `environment` holds NAME=VALUE words put before the command.
Outcome rotline(const std::string& args, const std::string& environment = "") {
    // The shell parses this line, so `environment` may also be a prefix such as "cd / &&", and
    // paths placed in `args` must not contain spaces.
    std::string command = environment + " " + std::string(ROTLINE_BIN_DIR) + "/rotline " + args + " 2>&1";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    // Reached after the output has been read to its end, so the child cannot block on a full pipe;
    // pclose then waits for it and returns its status.
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// One integer from the settings file, read as another tool would.
int queryInt(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    int result = -1;
    // Read-only mode does not create a missing file: the open fails and the result stays -1.
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = sqlite3_column_int(statement, 0);
        // SQLite accepts a null statement here, so a failed prepare needs no branch of its own.
        sqlite3_finalize(statement);
    }
    // A handle can exist even when opening failed, so it is closed on both paths.
    sqlite3_close(handle);
    return result;
}

int countRows(const std::filesystem::path& db) { return queryInt(db, "SELECT count(*) FROM settings"); }
int storedInt(const std::filesystem::path& db, const std::string& key) {
    // A key that was never stored yields no row and so -1, which keeps it apart from a stored 0.
    // The key goes into the SQL unescaped, so it must not contain a quote.
    return queryInt(db, "SELECT value FROM settings WHERE key = '" + key + "'");
}

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    // With exceptions off, a missing or malformed file gives a discarded value instead of
    // throwing; callers can notice it with is_object().
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

TEST(CommandLine, BadArgumentsSayWhatIsWrongInOneLineAndExitTwo) {
    // Each entry is a separate run. The list covers unknown options, missing or unusable values,
    // options that exclude each other and options that need a partner. The three weapon ids at the
    // end are ones for which Preferences::ShopWeaponNumber returns -1.
    for (const char* args : {"--frobnicate",
                             "--seconds",
                             "--seconds -3",
                             "--frames 2.5",
                             "--level 0",
                             "--fixed-dt 0.5",
                             "--seconds 1 --frames 3",
                             "--input-script /nonexistent.json",
                             "--screenshot shot.png",
                             "--at 2",
                             "--at -1 --screenshot shot.png",
                             "--screenshot a.png --at 1 --screenshot b.png",
                             "--width 10",
                             "--height big",
                             "--headless --screenshot shot.png --at 1",
                             "--ads loud",
                             "--promo-feed ftp://example.com/feed",
                             "--autoplay --input-script tour.json",
                             "--content-dir /nonexistent",
                             "--weapon weapon17",
                             "--weapon pistol",
                             "--weapon weapon01"}) {
        Outcome run = rotline(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << args << ": " << run.output;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(run.output.rfind("rotline: ", 0), 0u) << run.output;
    }
}

TEST(CommandLine, HelpPrintsTheUsageAndExitsZero) {
    Outcome run = rotline("--help");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.rfind("usage: rotline ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("--content-dir DIR"), std::string::npos) << run.output;
}

// The content is found beside the executable, whatever the working folder, or where --content-dir says.
TEST(CommandLine, TheContentIsFoundFromAnyWorkingFolderOrAtContentDir) {
    testing_support::TempDir data;
    const std::string common = "--headless --fixed-dt 0.02 --frames 3 --scene MainMenu --data-dir " + data.path().string();
    // Starting in the root folder means a lookup relative to the working folder would not find the
    // game's content.
    Outcome fromRoot = rotline(common, "cd / &&");
    EXPECT_EQ(fromRoot.exitCode, 0) << fromRoot.output;
    EXPECT_NE(fromRoot.output.find("loaded scene MainMenu"), std::string::npos) << fromRoot.output;

    std::filesystem::create_directories(data.path() / "elsewhere" / "scenes");
    // The scene's inner name differs from its file name, so the "loaded scene Elsewhere" line
    // proves that this copy was read. The temporary stream closes at the end of the statement,
    // before the program starts.
    std::ofstream(data.path() / "elsewhere" / "scenes" / "MainMenu.json") << R"({"name": "Elsewhere", "objects": []})";
    Outcome elsewhere = rotline(common + " --content-dir " + (data.path() / "elsewhere").string());
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.output;
    EXPECT_NE(elsewhere.output.find("loaded scene Elsewhere"), std::string::npos) << elsewhere.output;
}

TEST(CommandLine, WithoutADisplayTheGameSaysSoOnceAndRunsOnTheNullRenderer) {
    testing_support::TempDir data;
    // Copied into a string first, because the pointer from getenv may not survive unsetenv.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    // The child inherits this process's environment, so removing the variable here hides the
    // display from both runs.
    unsetenv("DISPLAY");
    Outcome run = rotline("--fixed-dt 0.02 --frames 3 --data-dir " + data.path().string());
    Outcome shot = rotline("--fixed-dt 0.02 --screenshot " + (data.path() / "x.png").string() + " --at 0 --data-dir " +
                           data.path().string());
    // Puts the variable back for the tests that run later in this process.
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::size_t lines = 0;
    // Counts the matches; ++at steps past the start of each one so that the search moves on.
    for (std::size_t at = 0; (at = run.output.find("info: window: ", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 1u) << run.output;
    EXPECT_NE(run.output.find("running with the null renderer"), std::string::npos) << run.output;
    // A plain run carries on without a window, but a screenshot cannot be taken without one, so
    // that run must fail.
    EXPECT_EQ(shot.exitCode, 1) << shot.output;
    EXPECT_NE(shot.output.find("rotline: --screenshot needs a window"), std::string::npos) << shot.output;
}

TEST(CommandLine, AStartSceneThatDoesNotLoadIsFatal) {
    testing_support::TempDir data;
    auto broken = data.path() / "broken.json";
    // Valid JSON whose component type is not registered, so the failure comes from building the
    // scene and not from parsing it.
    std::ofstream(broken) << R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";
    Outcome run = rotline("--headless --data-dir " + data.path().string() + " --frames 1 --scene " + broken.string());
    EXPECT_EQ(run.exitCode, 1);
    // The message must point to the faulty component by its path inside the JSON, counted from 0.
    EXPECT_NE(run.output.find("broken.json: /objects/0/components/0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("rotline: the start scene"), std::string::npos) << run.output;
}

TEST(CommandLine, AFreshRunGrantsTheFirstRunAndEndsOnTheMainMenu) {
    testing_support::TempDir data;
    auto dump = data.path() / "dump.json";
    // The splash scene waits 5 seconds before loading the menu, so 6 seconds leave time to arrive
    // there.
    Outcome run = rotline("--headless --fixed-dt 0.02 --seconds 6 --data-dir " + data.path().string() + " --dump " +
                          dump.string() + " --log " + (data.path() / "run.log").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("info: loaded scene Splash"), std::string::npos);
    EXPECT_NE(run.output.find("info: loaded scene MainMenu"), std::string::npos);
    // Preferences::Save writes 16 single keys and 24 weapon keys (26 numbers less 17 and 18), 40
    // rows in all. A key added there changes this number.
    EXPECT_EQ(countRows(data.path() / "settings.db"), 40);

    nlohmann::json state = readJson(dump);
    ASSERT_TRUE(state.is_object());
    std::vector<std::string> scenes;
    for (auto& s : state["scenes"]) scenes.push_back(s["name"]);
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "MainMenu"), scenes.end());
    EXPECT_EQ(state["timeScale"], 1);

    std::ifstream log(data.path() / "run.log");
    std::string first;
    std::getline(log, first);
    // Lines in the log file begin with the game time, which is zero for the first one.
    EXPECT_EQ(first.rfind("t=0.000 info: ", 0), 0u) << first;
}

TEST(CommandLine, ASecondCopyOnTheSameDataFolderSaysSoAndExits) {
    testing_support::TempDir data;
    const std::string dir = data.path().string();
    Outcome first;
    // The thread writes to `first` by reference, so that variable must not be read before the
    // join.
    std::thread running([&] { first = rotline("--headless --seconds 4 --data-dir " + dir); });
    // The first copy holds the folder once its lock file is taken.
    const auto lockFile = data.path() / "settings.db.lock";
    auto held = [&] {
        const int fd = open(lockFile.c_str(), O_RDONLY);
        if (fd < 0) return false;
        // A non-blocking attempt that fails means another process has the lock. If it succeeds
        // instead, closing the descriptor gives the lock up again.
        const bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        return taken;
    };
    // Polls for up to 200 times 10 ms, about two seconds, so the second copy starts only after the
    // first has the folder.
    for (int i = 0; i < 200 && !held(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(held());

    Outcome second = rotline("--headless --fixed-dt 0.02 --frames 30 --data-dir " + dir);
    running.join();
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.output.find("error: settings: [settings.db] is in use by another copy of the game"), std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("rotline: another copy of the game is using the data folder " + dir), std::string::npos)
        << second.output;
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output.find("error:"), std::string::npos) << first.output;
    // The splash scene sets 100 on a first run, so this value shows that the grant was written and
    // that the refused copy did not disturb it.
    EXPECT_EQ(storedInt(data.path() / "settings.db", "cash"), 100) << "the first copy's grant stands";
}

TEST(CommandLine, LevelIsStoredBeforeTheFirstSceneAndScriptedTapsPressButtons) {
    testing_support::TempDir data;
    auto scene = data.path() / "quit.json";
    // A tiny scene in which a tap on Quit calls quitButtonPressed on the Ui object, so the test
    // does not depend on the real menu's layout.
    std::ofstream(scene) << R"({"name": "QuitTest", "objects": [
        {"name": "Ui", "components": [{"type": "GameUiManager"}]},
        {"name": "Quit", "components": [{"type": "Button",
            "onClick": [{"target": "/Ui#GameUiManager", "op": "quitButtonPressed"}]}]}]})";
    auto script = data.path() / "tap.json";
    std::ofstream(script) << R"([{"t": 0.5, "click": "/Quit"}])";
    Outcome run = rotline("--headless --fixed-dt 0.02 --seconds 1 --level 3 --scene " + scene.string() + " --data-dir " +
                          data.path().string() + " --input-script " + script.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The stamp equals the scripted tap time, 25 steps of 0.02, so the tap must take effect in the
    // frame it is due.
    EXPECT_NE(run.output.find("t=0.500 info: loaded scene scene2"), std::string::npos) << run.output;
    EXPECT_EQ(storedInt(data.path() / "settings.db", "level"), 3);
}

TEST(CommandLine, TheWeaponIsEquippedBeforeTheFirstScene) {
    testing_support::TempDir data;
    Outcome run = rotline("--headless --fixed-dt 0.02 --seconds 2.5 --scene GamePlay --level 1 --weapon weapon13 --data-dir " +
                          data.path().string() + " --dump " + (data.path() / "dump.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json dump = readJson(data.path() / "dump.json");
    // Stays false when the weapon's path is not in the dump, so a missing object fails the test
    // just as an inactive one does.
    bool minigunInHand = false;
    for (const auto& scene : dump["scenes"])
        for (const auto& o : scene["objects"])
            if (o["path"] == "/playerController/Head/MainCamera/WeaponRoot/weapon13") minigunInHand = o["activeInHierarchy"];
    EXPECT_TRUE(minigunInHand);
}

TEST(CommandLine, InSkipModeTheMenusVideoIsClosedUnwatchedAndPaysNothing) {
    struct Case {
        const char* mode;
        int ammo;  // after the first run's 200
        const char* panel;
    };
    // The first run grants 200 ammo. A video watched to the end adds 100 to make 300, while a
    // skipped one leaves 200; each outcome has its own panel.
    for (const Case& c : {Case{"fill", 300, "/Canvas/panel_tahnks"}, Case{"skip", 200, "/Canvas/panel_failed"}}) {
        SCOPED_TRACE(c.mode);
        // Made inside the loop, so the ammo paid in the first case cannot carry over to the
        // second.
        testing_support::TempDir data;
        auto script = data.path() / "video.json";
        // The splash lasts 5 seconds, so at 7 the menu is up; the run then has 7 more seconds for
        // the video and its panel.
        std::ofstream(script) << R"([{"t": 7, "click": "/Canvas/MainMenu/Video"}])";
        auto dump = data.path() / "dump.json";
        Outcome run = rotline("--headless --fixed-dt 0.02 --seconds 14 --ads " + std::string(c.mode) + " --data-dir " +
                              data.path().string() + " --input-script " + script.string() + " --dump " + dump.string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(storedInt(data.path() / "settings.db", "totalammo"), c.ammo) << run.output;
        bool panelShown = false;
        const nlohmann::json state = readJson(dump);
        for (auto& scene : state["scenes"])
            for (auto& o : scene["objects"])
                if (o["path"] == c.panel) panelShown = o["activeInHierarchy"];
        EXPECT_TRUE(panelShown) << c.panel;
    }
}

TEST(CommandLine, TheMenusExitDialogEndsTheRun) {
    testing_support::TempDir data;
    auto script = data.path() / "exit.json";
    // The first tap opens the dialog; the second comes 0.3 seconds later, when its Yes button can
    // be pressed.
    std::ofstream(script) << R"([{"t": 0.2, "click": "/Canvas/MainMenu/Exit"}, {"t": 0.5, "click": "/Canvas/exit_Panel/Card/Yes"}])";
    Outcome run = rotline("--headless --fixed-dt 0.02 --seconds 30 --scene MainMenu --data-dir " + data.path().string() +
                          " --input-script " + script.string() + " --dump " + (data.path() / "dump.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("info: quit requested"), std::string::npos) << run.output;
    EXPECT_LT(readJson(data.path() / "dump.json")["levelTime"].get<double>(), 1.0);  // not the 30 s asked for
}

TEST(CommandLine, TheBuiltInPlayerTapsFromTheSplashThroughTheMenuIntoLevelOne) {
    testing_support::TempDir data;
    Outcome run = rotline("--headless --autoplay --fixed-dt 0.02 --seconds 16 --data-dir " + data.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::size_t at = 0;
    // The expected route in order: menu, Play, a mode button, the tile of level one, the loading
    // scene, then the level.
    for (const char* line :
         {"loaded scene MainMenu", "info: autoplay: tap /Canvas/MainMenu/Play", "info: autoplay: tap op:btn_Play",
          "info: autoplay: tap /Canvas/panelLevel/Grid/Level1", "loaded scene LoadingScene", "loaded scene GamePlay"}) {
        // Each search starts where the last match began, so a line that appears only earlier in
        // the output does not count.
        at = run.output.find(line, at);
        // Must stop the test on a miss, since npos is no starting point for the next search.
        ASSERT_NE(at, std::string::npos) << line << " in order in:\n" << run.output;
    }
    EXPECT_EQ(run.output.find("error:"), std::string::npos) << run.output;
    EXPECT_EQ(storedInt(data.path() / "settings.db", "level"), 1);
}

// OpenAL Soft's file writer stands in for the speakers: it is a real output device,
// so what the game plays on a desktop lands in the file.
TEST(CommandLine, OnADesktopTheGamesSoundsGoOutThroughTheAudioDevice) {
    testing_support::Xvfb display;
    // Without a virtual display there is no desktop to test, so the test is skipped and not
    // failed.
    if (!display.running()) GTEST_SKIP() << display.reason();
    testing_support::TempDir data;
    const auto wav = data.path() / "speakers.wav";
    // Fixes the format to 16-bit stereo, which the decoding loop below relies on.
    std::ofstream(data.path() / "alsoft.conf") << "[general]\ndrivers=wave\nsample-type=int16\nchannels=stereo\n"
                                               << "[wave]\nfile=" << wav.string() << "\n";
    Outcome run = rotline(
        "--data-dir " + data.path().string() + " --fixed-dt 0.02 --scene GamePlay --level 1 --autoplay --seconds 8",
        // The desktop's system libraries (D-Bus) keep a little memory to the end.
        "DISPLAY=" + display.display() + " ASAN_OPTIONS=detect_leaks=0 ALSOFT_CONF=" + (data.path() / "alsoft.conf").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // This text in the log would mean that the game had fallen back to silence instead of opening
    // the device.
    EXPECT_EQ(run.output.find("null output"), std::string::npos) << run.output;

    std::ifstream in(wav, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // In a WAV file the samples follow the "data" mark and a four-byte length, hence the offset of
    // 8 below.
    std::size_t samples = bytes.find("data");
    ASSERT_NE(samples, std::string::npos) << "no sound was written";
    int loudest = 0;
    // Takes two bytes at a time, and the bound leaves out a lone last byte. Both channels are
    // scanned alike, since only the peak matters.
    for (std::size_t i = samples + 8; i + 1 < bytes.size(); i += 2) {
        auto sample =
            static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        // Samples are little-endian and signed: the bytes 0x18 0xFC make -1000, which counts as a
        // loudness of 1000. Widening to int first lets -32768 become 32768.
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    EXPECT_GT(loudest, 1000) << "footsteps and shots should be clearly heard";
    // 32767 is the largest 16-bit sample, so a peak that reaches it is taken as clipping.
    EXPECT_LT(loudest, 32767) << "and never clip";
}
