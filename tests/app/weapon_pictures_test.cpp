// The weapons' pictures as a player sees them: the shipped game under a private X server
// on a save that owns every weapon, the shop photographed, then the weapon panel of level 1
// stepped through card by card. Each picture shows something, and no two are alike.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/paths.h"
#include "engine/render/png_file.h"
#include "engine/store/stored_settings.h"
#include "support/test_world.h"
#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;
// The shop's weapon numbers, in the catalogue's order, which is the tiles' and the panel's.
std::vector<int> shopWeapons() {
    std::ifstream file(eng::contentDir() / "data" / "weapons.json");
    std::vector<int> numbers;
    for (const nlohmann::json& w : nlohmann::json::parse(file))
        numbers.push_back(std::stoi(w["id"].get<std::string>().substr(6)));
    return numbers;
}

// A picture's frame on a 1280 x 720 screen, in the canvas's units: centre at 0, y up.
struct Frame {
    float x, y, width, height;
};

// The frame sampled on a fixed grid, so frames of any size compare point for point.
struct Sampled {
    static constexpr int kColumns = 48, kRows = 24;
    std::vector<std::array<int, 3>> points;

    Sampled(const eng::Pixels& p, Frame f) {
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const int px = static_cast<int>(640 + f.x + (column + 0.5f - kColumns / 2.f) * f.width / kColumns);
                const int py = static_cast<int>(360 - f.y + (row + 0.5f - kRows / 2.f) * f.height / kRows);
                const std::uint8_t* c = &p.rgba[static_cast<std::size_t>((py * p.width + px) * 4)];
                points.push_back({c[0], c[1], c[2]});
            }
    }

    // Whether a point shows the weapon rather than the card behind it, as the frame's corner does.
    bool drawnAt(std::size_t i) const {
        const auto &c = points[i], &ground = points.front();
        return std::abs(c[0] - ground[0]) + std::abs(c[1] - ground[1]) + std::abs(c[2] - ground[2]) > 30;
    }

    float drawn() const {
        int count = 0;
        for (std::size_t i = 0; i < points.size(); ++i) count += drawnAt(i);
        return static_cast<float>(count) / static_cast<float>(points.size());
    }

    // Mean difference of a channel between two frames, over the points where either shows
    // its weapon: two thin guns differ by their outlines, not by the card round them.
    float differenceFrom(const Sampled& other) const {
        long sum = 0;
        int counted = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!drawnAt(i) && !other.drawnAt(i)) continue;
            ++counted;
            for (int k = 0; k < 3; ++k) sum += std::abs(points[i][k] - other.points[i][k]);
        }
        return counted ? static_cast<float>(sum) / static_cast<float>(counted * 3) : 0;
    }
};

void expectAllDrawnAndDistinct(const std::vector<Sampled>& pictures, const std::string& where) {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_GT(pictures[i].drawn(), 0.05f) << where << ": weapon " << i << " shows next to nothing";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GT(pictures[i].differenceFrom(pictures[j]), 12.f)
                << where << ": weapons " << j << " and " << i << " look alike";
    }
}

class WeaponPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfb_.running()) GTEST_SKIP() << xvfb_.reason();
        fs::create_directories(data());
        eng::StoredSettings save(data() / "settings.db");
        for (int n : shopWeapons()) save.setInt("weapon" + std::to_string(n), 1);
        ASSERT_TRUE(save.save());
    }

    fs::path data() const { return dir_.path() / "data"; }

    // Runs the game with a script of taps and a picture for each time in `at`.
    std::vector<eng::Pixels> play(const std::string& arguments, const std::string& script, const std::vector<double>& at) {
        std::ofstream(dir_.path() / "script.json") << script;
        std::string command = "DISPLAY=" + xvfb_.display() + " ASAN_OPTIONS=detect_leaks=0 " + ROTLINE_BIN_DIR +
                              "/rotline --fixed-dt 0.02 --seed 1 --ads nofill " + arguments + " --data-dir " + data().string() +
                              " --input-script " + (dir_.path() / "script.json").string() + " --log " +
                              (dir_.path() / "log").string();
        for (std::size_t i = 0; i < at.size(); ++i)
            command +=
                " --screenshot " + (dir_.path() / (std::to_string(i) + ".png")).string() + " --at " + std::to_string(at[i]);
        command += " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::ifstream log(dir_.path() / "log");
        for (std::string line; std::getline(log, line);) EXPECT_EQ(line.find(" error: "), std::string::npos) << line;
        std::vector<eng::Pixels> shots;
        for (std::size_t i = 0; i < at.size(); ++i) {
            auto shot = eng::readPng((dir_.path() / (std::to_string(i) + ".png")).string());
            if (!shot) {
                ADD_FAILURE() << "no picture at " << at[i] << " s";
                return {};
            }
            shots.push_back(std::move(*shot));
        }
        return shots;
    }

    testing_support::Xvfb xvfb_{1280, 720};
    testing_support::TempDir dir_;
};

TEST_F(WeaponPictures, EveryShopTileShowsItsOwnWeapon) {
    auto shots = play("--scene MainMenu --seconds 6.2", R"([{"t": 1, "click": "/Canvas/MainMenu/Play"}])", {6});
    ASSERT_EQ(shots.size(), 1u);
    std::vector<Sampled> tiles;
    // Rows of eight tiles, 157.5 apart and 94 below one another; each picture 7 above its tile's middle.
    const std::size_t count = shopWeapons().size();
    for (std::size_t i = 0; i < count; ++i)
        tiles.emplace_back(shots[0], Frame{-551.25f + 157.5f * static_cast<float>(i % 8),
                                           236.f - 94.f * static_cast<float>(i / 8) + 7, 130, 40});
    expectAllDrawnAndDistinct(tiles, "shop");
}

TEST_F(WeaponPictures, TheWeaponPanelShowsEachWeaponOnItsCard) {
    // The panel opens on the pistol; each tap of the down arrow brings the next weapon onto
    // the chosen card.
    nlohmann::json script = nlohmann::json::array();
    script.push_back({{"t", 0.5}, {"click", "op:btnCloseBriefing"}});
    script.push_back({{"t", 5.0}, {"press", "Inventory"}});
    script.push_back({{"t", 5.1}, {"release", "Inventory"}});
    std::vector<double> at{5.6};
    const int weapons = static_cast<int>(shopWeapons().size());
    for (int step = 1; step < weapons; ++step) {
        const double t = 5.6 + 0.5 * step;
        script.push_back({{"t", t - 0.3}, {"axis", "Vertical"}, {"value", -1}});
        script.push_back({{"t", t - 0.26}, {"axis", "Vertical"}, {"value", 0}});
        at.push_back(t);
    }
    auto shots = play("--scene GamePlay --level 1 --seconds " + std::to_string(at.back() + 0.2), script.dump(), at);
    ASSERT_EQ(shots.size(), static_cast<std::size_t>(weapons));
    std::vector<Sampled> cards;
    for (const eng::Pixels& shot : shots) cards.emplace_back(shot, Frame{0, 117, 236, 116});
    expectAllDrawnAndDistinct(cards, "panel");
}

}  // namespace
