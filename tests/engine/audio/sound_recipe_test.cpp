/*
 * Checks how a JSON recipe becomes a SoundClip: what is refused, how loud the result is, that it
 * can be repeated, and when its layers sound. synthesize returns null and fills `errors` for a bad
 * recipe, so tests check the clip before reading its samples or look at the first error.
 * Everything runs in memory, without a world or files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_recipe.h"

namespace {

std::shared_ptr<const eng::SoundClip> make(const char* text, std::vector<std::string>& errors) {
    return eng::synthesize(nlohmann::json::parse(text), "test", "test.json", errors);
}

float peak(const eng::SoundClip& clip) {
    float p = 0;
    for (float s : clip.samples) p = std::max(p, std::abs(s));
    return p;
}

}  // namespace

TEST(SoundRecipes, AreRefusedWithTheFileAndJsonPathOfEachFault) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Each recipe has one fault, and `where` is the part of the first error that must match: file
    // name, JSON path and, in some cases, the start of the reason.
    const Case cases[] = {
        {R"({"layers": [{"wave": "noise"}]})", "test.json: /length:"},
        {R"({"length": 1, "layers": []})", "test.json: /layers:"},
        {R"({"length": 1, "volume": 1, "layers": [{"wave": "noise"}]})", "test.json: /volume: unknown key"},
        {R"({"length": 1, "layers": [{"wave": "organ", "freq": 440}]})", "test.json: /layers/0/wave:"},
        {R"({"length": 1, "layers": [{"wave": "sine"}]})", "test.json: /layers/0/freq: a tone needs"},
        {R"({"length": 1, "layers": [{"wave": "sine", "freq": [440]}]})", "test.json: /layers/0/freq:"},
        {R"({"length": 1, "layers": [{"wave": "noise", "at": 2}]})", "test.json: /layers/0/at:"},
        {R"({"length": 1, "layers": [{"wave": "noise", "echo": 2}]})", "test.json: /layers/0/echo: unknown key"},
        {R"({"length": 1, "layers": [{"wave": "noise", "tremolo": {"rate": 5, "depth": 3}}]})",
         "test.json: /layers/0/tremolo/depth:"},
        {R"({"length": 1, "peak": 1.5, "layers": [{"wave": "noise"}]})", "test.json: /peak:"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(make(c.text, errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors.front().find(c.where), std::string::npos) << errors.front();
    }
}

TEST(SoundRecipes, ComeOutAtTheirPeakHoweverLoudTheLayersAdd) {
    std::vector<std::string> errors;
    auto loud = make(R"({"length": 0.5, "layers": [{"wave": "square", "freq": 100, "gain": 4},
                                                   {"wave": "noise", "gain": 4}]})",
                     errors);
    auto soft = make(R"({"length": 0.5, "peak": 0.3, "layers": [{"wave": "sine", "freq": 300, "gain": 0.01}]})", errors);
    ASSERT_TRUE(loud && soft);
    // This recipe names no peak, so 0.8 is the default. The two recipes show scaling both ways:
    // gains of 4 and 4 are brought down, and a gain of 0.01 is brought up to 0.3.
    EXPECT_NEAR(peak(*loud), 0.8f, 1e-5);
    EXPECT_NEAR(peak(*soft), 0.3f, 1e-5);
    // 0.5 s at 44100 samples a second.
    EXPECT_EQ(loud->samples.size(), 22050u);
}

TEST(SoundRecipes, AreTheSameEveryTime) {
    const char* text = R"({"length": 0.3, "layers": [{"wave": "noise", "decay": 0.1, "every": 0.1, "vary": 0.5}]})";
    std::vector<std::string> errors;
    // Noise and "vary" both call for random numbers, yet two makings must agree in every sample.
    EXPECT_EQ(make(text, errors)->samples, make(text, errors)->samples);
}

TEST(SoundRecipes, PlaceLayersAndRepeatsInTime) {
    std::vector<std::string> errors;
    auto clip = make(R"({"length": 1, "layers": [{"wave": "sine", "freq": 1000, "at": 0.5, "duration": 0.1}]})", errors);
    ASSERT_TRUE(clip);
    auto loudestIn = [&](double from, double to) {
        float p = 0;
        // The end is left out: 0 to 0.5 covers samples 0 to 22049, so the layer's first sample,
        // 22050, is not counted as silence. An end of 1 stops at 44100, the size of the clip, and
        // stays in range.
        for (auto i = static_cast<std::size_t>(from * 44100); i < static_cast<std::size_t>(to * 44100); ++i)
            p = std::max(p, std::abs(clip->samples[i]));
        return p;
    };
    EXPECT_EQ(loudestIn(0, 0.5), 0);
    EXPECT_GT(loudestIn(0.5, 0.6), 0.5f);
    // Begins 0.01 s after the layer's end at 0.6, so the exact sample it stops on does not matter.
    EXPECT_EQ(loudestIn(0.61, 1), 0);
}
