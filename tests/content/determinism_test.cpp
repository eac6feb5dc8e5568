// A seed plays the same every time: level 1 played by the built-in player from one seed,
// the whole world hashed at fixed frames (every position, health and saved value is in
// the dump), twice. A change that breaks it names the first frame that differs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world_dump.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

namespace {

constexpr int kFrames = 1500;  // 30 s of play
constexpr int kEvery = 100;

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

std::vector<std::uint64_t> playLevelOne(std::uint64_t seed) {
    testing_support::TestWorld t;
    t.world().random().seed(seed);
    rotline::Preferences::Instance().Level(1);
    rotline::Preferences::Instance().TotalAmmo(500);
    t.world().service<eng::Input>().addSource(std::make_unique<rotline::AutoplayBot>());
    EXPECT_TRUE(eng::Scenes::loadNow("GamePlay"));
    std::vector<std::uint64_t> hashes;
    for (int frame = 1; frame <= kFrames; ++frame) {
        t.frames(1);
        if (frame % kEvery == 0) hashes.push_back(fnv1a(eng::dumpWorld(t.world()).dump()));
    }
    return hashes;
}

TEST(Determinism, ASeedPlaysLevelOneTheSameEveryTime) {
    const auto first = playLevelOne(7);
    const auto second = playLevelOne(7);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "the runs part at frame " << (i + 1) * kEvery << " or in the " << kEvery
                                       << " frames before it";
    EXPECT_NE(playLevelOne(8), first) << "another seed plays another game";
}

}  // namespace
