// The main menu's cash and ammunition cards and its dialogs, as a player sees them: the
// shipped game from its splash on a new save under a private X server, the exit button
// tapped, the screen photographed before and after, and the labels read from the dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/png_file.h"
#include "support/test_world.h"
#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Rgb {
    int r, g, b;
    int brightness() const { return std::max({r, g, b}); }
};

// A point of the menu's 1280 x 720 layout, centre at 0, y up, as the window shows it.
struct Screen {
    int width, height;
    Rgb at(const eng::Pixels& p, float x, float y) const {
        const float scale = static_cast<float>(height) / 720;
        const int px = static_cast<int>(static_cast<float>(width) / 2 + x * scale);
        const int py = static_cast<int>(static_cast<float>(height) / 2 - y * scale);
        const std::uint8_t* c = &p.rgba[static_cast<std::size_t>((py * p.width + px) * 4)];
        return {c[0], c[1], c[2]};
    }
};

std::string textOf(const json& dump, const std::string& path) {
    for (const json& scene : dump["scenes"])
        for (const json& object : scene["objects"])
            if (object["path"] == path)
                for (const json& component : object["components"])
                    if (component["type"] == "Text") return component["fields"]["text"];
    return "<no text at " + path + ">";
}

class MenuCards : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        if (!xvfb_.running()) GTEST_SKIP() << xvfb_.reason();
    }

    testing_support::Xvfb xvfb_{1280, 720};
    testing_support::TempDir dir_;
};

TEST_P(MenuCards, ANewSaveReadsItsCashAndAmmunitionOnCardsAndTheExitDialogDimsAllTheMenuBehindItsCard) {
    const Screen screen = GetParam();
    const fs::path d = dir_.path();
    fs::create_directories(d / "data");
    std::ofstream(d / "tap.json") << R"([{"t": 6.2, "click": "/Canvas/MainMenu/Exit"}])";
    const std::string command = "DISPLAY=" + xvfb_.display() + " ASAN_OPTIONS=detect_leaks=0 " + ROTLINE_BIN_DIR +
                                "/rotline --fixed-dt 0.02 --ads nofill --scene Splash --width " + std::to_string(screen.width) +
                                " --height " + std::to_string(screen.height) + " --data-dir " + (d / "data").string() +
                                " --input-script " + (d / "tap.json").string() + " --screenshot " + (d / "menu.png").string() +
                                " --at 6 --screenshot " + (d / "exit.png").string() + " --at 7.4 --seconds 7.6 --dump " +
                                (d / "dump.json").string() + " --log " + (d / "log").string() + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream log(d / "log");
    for (std::string line; std::getline(log, line);) EXPECT_EQ(line.find(" error: "), std::string::npos) << line;

    const json dump = json::parse(std::ifstream(d / "dump.json"));
    EXPECT_EQ(textOf(dump, "/Canvas/CashCard/CashIcon") + " " + textOf(dump, "/Canvas/CashLabel"), "$ 100");
    EXPECT_EQ(textOf(dump, "/Canvas/AmmoCard/AmmoCaption") + " " + textOf(dump, "/Canvas/AmmoLabel"), "AMMO 200");

    auto menu = eng::readPng((d / "menu.png").string());
    auto exit = eng::readPng((d / "exit.png").string());
    ASSERT_TRUE(menu && exit);
    // The cash card stands out from the menu's background beside it.
    EXPECT_GT(screen.at(*menu, -400, 318).brightness(), screen.at(*menu, -370, 318).brightness() + 8);

    // Everything outside the card is dimmed: the background's corners, the cash card,
    // the PLAY and EXIT buttons beside and under it.
    for (auto [x, y] : {std::pair{-630.f, -350.f}, {630.f, 350.f}, {-400.f, 318.f}, {-350.f, 100.f}, {-200.f, -310.f}}) {
        const int before = screen.at(*menu, x, y).brightness(), after = screen.at(*exit, x, y).brightness();
        EXPECT_LE(after, before / 2 + 2) << "at " << x << ", " << y << ": " << before << " -> " << after;
    }
    // The card is opaque grey where the red PLAY and FREE AMMO buttons lie behind it.
    for (auto [x, y] : {std::pair{-300.f, 100.f}, {-300.f, 20.f}}) {
        EXPECT_GT(screen.at(*menu, x, y).r, 80) << "the menu has a red button at " << x << ", " << y;
        const Rgb card = screen.at(*exit, x, y);
        EXPECT_LE(std::abs(card.r - card.b) + std::abs(card.g - card.b), 6) << card.r << " " << card.g << " " << card.b;
        EXPECT_NEAR(card.b, 23, 6);
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, MenuCards, ::testing::Values(Screen{1280, 720}, Screen{800, 360}));

}  // namespace
