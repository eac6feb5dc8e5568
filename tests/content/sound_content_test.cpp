/*
 * Loads the sound recipes through the sound library and judges the samples they yield: loud enough
 * to hear, short of full scale, not too brief and no two alike. The recipes are found by listing
 * the sounds folder, so a new one is held to the same limits at once. The last test goes the other
 * way, from a fixed list of names to the files that must exist for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_library.h"
#include "engine/content/paths.h"

namespace {

// Gives bare file stems, the form in which load passes a name to the library. Subfolders are not
// searched.
std::vector<std::string> recipeNames() {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(eng::contentDir() / "sounds"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every message from the library fails the running test without stopping it, so one run reports
// the problems of all recipes.
std::shared_ptr<const eng::SoundClip> load(const std::string& name) {
    std::vector<std::string> errors;
    auto clip = eng::SoundLibrary::clip(name, errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    return clip;
}

}  // namespace

TEST(ShippedSounds, EveryRecipeLoadsAudibleAndUnclipped) {
    auto names = recipeNames();
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        auto clip = load(name);
        ASSERT_TRUE(clip) << name;
        // The peak is taken over absolute values, so a clip that swings to -0.97 breaks the upper
        // limit even if its highest positive sample is 0.5.
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, 0.95f) << name;
        EXPECT_GE(peak, 0.05f) << name;
        EXPECT_GT(clip->length(), 0.03) << name;
    }
}

TEST(ShippedSounds, AreAllDifferent) {
    auto names = recipeNames();
    std::vector<std::shared_ptr<const eng::SoundClip>> clips;
    for (const auto& name : names) clips.push_back(load(name));
    // Starting b after a compares each pair once and no clip with itself: four clips make six
    // pairs.
    for (std::size_t a = 0; a < clips.size(); ++a)
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            const auto& x = clips[a]->samples;
            const auto& y = clips[b]->samples;
            // A sum over all samples and not an average, with the shorter clip padded with
            // silence. Clips that differ by 0.01 throughout need more than 100 samples to count as
            // different.
            double difference = 0;
            for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i)
                difference += std::abs((i < x.size() ? x[i] : 0) - (i < y.size() ? y[i] : 0));
            EXPECT_GT(difference, 1.0) << names[a] << " sounds like " << names[b];
        }
}

TEST(ShippedSounds, CoverWhatTheGamePlays) {
    for (const char* name :
         {"shot_pistol",  "shot_rifle",    "shot_shotgun",  "shot_sniper",    "shot_smg",      "shot_minigun",
          "shot_rocket",  "shot_crossbow", "shot_bow",      "reload_mag_out", "reload_mag_in", "reload_cock",
          "reload_shell", "empty_click",   "pump",          "bolt",           "explosion_1",   "explosion_2",
          "explosion_3",  "ricochet",      "shell_drop_1",  "footsteps_walk", "footsteps_run", "footsteps_crouch",
          "ladder_climb", "jump",          "hurt_1",        "zombie_groan_1", "zombie_hit_1",  "door",
          "chainsaw",     "flame_loop",    "minigun_servo", "ui_click",       "pickup",        "typing_1"})
        EXPECT_TRUE(std::filesystem::exists(eng::contentDir() / "sounds" / (std::string(name) + ".json"))) << name;
}
