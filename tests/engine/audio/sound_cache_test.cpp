/*
 * Checks that a synthesized sound is kept in a cache folder and that later runs read it from
 * there. The fixture points a world's content and cache folders at temporary directories and
 * writes one recipe; tests ask the library for "beep", drop what it holds in memory to act out a
 * restart, and ask again. Samples, the number of kept files and the logged warnings then show
 * whether the clip was read back or made anew.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/sound_cache.h"
#include "engine/audio/sound_library.h"
#include "engine/content/paths.h"
#include "support/test_world.h"

using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// A content folder of one recipe, and a world keeping its sounds in a folder of its own.
struct CachedSounds : ::testing::Test {
    TempDir content, cache;
    TestWorld t;
    const std::filesystem::path recipe = content.path() / "sounds" / "beep.json";

    CachedSounds() {
        t.world().service<eng::ContentFolder>().dir = content.path();
        t.world().service<eng::SoundCacheFolder>().dir = cache.path();
        write(R"({ "length": 0.3, "layers": [ { "wave": "noise", "gain": 1, "decay": 0.2 } ] })");
        // The library's clips are static and outlive any one world, so a "beep" left by an earlier
        // test would be handed out instead of this recipe's. The destructor clears them again for
        // the tests that follow.
        eng::SoundLibrary::forget();
    }
    ~CachedSounds() override { eng::SoundLibrary::forget(); }

    void write(const std::string& text) {
        std::filesystem::create_directories(recipe.parent_path());
        // Replaces the old text; the temporary stream closes at the end of the statement, so the
        // recipe is on disk before the next clip() call.
        std::ofstream(recipe) << text;
    }
    std::vector<std::filesystem::path> kept() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(cache.path())) files.push_back(entry.path());
        return files;
    }
    // A later run of the game: nothing in memory.
    std::shared_ptr<const eng::SoundClip> afterRestart() {
        eng::SoundLibrary::forget();
        return eng::SoundLibrary::clip("beep");
    }
};

}  // namespace

TEST_F(CachedSounds, AMadeSoundIsKeptAndReadBackTheSameInALaterRun) {
    auto made = eng::SoundLibrary::clip("beep");
    ASSERT_TRUE(made);
    ASSERT_EQ(kept().size(), 1u);
    auto read = afterRestart();
    ASSERT_TRUE(read);
    EXPECT_NE(read, made) << "a new clip, from the file";
    EXPECT_EQ(read->samples, made->samples);
    EXPECT_EQ(read->sampleRate, made->sampleRate);
    EXPECT_EQ(read->name, "beep");
    EXPECT_EQ(t.log().count(eng::LogLevel::Warn), 0u);
}

TEST_F(CachedSounds, AChangedRecipeIsMadeAgainUnderANewKey) {
    auto first = eng::SoundLibrary::clip("beep");
    write(R"({ "length": 0.5, "layers": [ { "wave": "sine", "freq": 440, "gain": 1 } ] })");
    auto changed = afterRestart();
    ASSERT_TRUE(changed);
    EXPECT_NE(changed->samples.size(), first->samples.size());
    // The file made from the first recipe stays beside the new one.
    EXPECT_EQ(kept().size(), 2u);
}

TEST_F(CachedSounds, ADamagedFileIsSaidOnceAndTheSoundMadeAgain) {
    auto made = eng::SoundLibrary::clip("beep");
    const std::filesystem::path file = kept().at(0);
    {
        // Opening for both in and out keeps the contents, so four bytes change and the length does
        // not. The inner scope closes the stream, which puts the bytes on disk before the file is
        // read.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        f.write("\x7f\x7f\x7f\x7f", 4);
    }
    auto again = afterRestart();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->samples, made->samples);
    EXPECT_EQ(t.log().countContaining("is damaged, making the sound again"), 1u);
    EXPECT_EQ(afterRestart()->samples, made->samples) << "written whole again";
    // Still one warning: the sound made again replaced the damaged file, so this restart found a
    // good one.
    EXPECT_EQ(t.log().countContaining("is damaged"), 1u);
    std::filesystem::resize_file(file, 40);  // cut short by a power cut
    EXPECT_EQ(afterRestart()->samples, made->samples);
}
