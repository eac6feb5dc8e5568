// Mixing cost: 32 voices of the shipped sounds, looping at different pitches and places,
// mixed by OpenAL Soft into a loopback device; each iteration mixes one second of audio.
#include <vector>

#include "bench/figures.h"
#include "engine/audio/openal_output.h"
#include "engine/audio/sound_library.h"

namespace {

void mix32(benchmark::State& state) {
    constexpr int kRate = 44100;
    auto output = eng::OpenAlOutput::openLoopback(kRate);
    if (!output) {
        state.SkipWithError("OpenAL Soft has no loopback device here");
        return;
    }
    const char* sounds[] = {"chainsaw",       "flame_loop",     "minigun_servo",  "footsteps_run",
                            "zombie_groan_1", "zombie_groan_2", "zombie_groan_3", "explosion_2"};
    std::vector<std::shared_ptr<const eng::SoundClip>> clips;
    for (const char* s : sounds) clips.push_back(eng::SoundLibrary::clip(s));
    output->setListener({0, 1.7f, 0}, {}, 1);
    for (int v = 0; v < 32; ++v) {
        eng::VoiceSettings settings;
        settings.loop = true;
        settings.pitch = 0.8f + 0.0125f * v;
        settings.position = {static_cast<float>(v % 8) * 3 - 10, 0, static_cast<float>(v / 8) * 4 + 2};
        output->start(static_cast<eng::VoiceId>(v + 1), *clips[v % clips.size()], settings, 0.01 * v);
    }
    std::vector<short> buffer(1024 * 2);
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += 1024) output->render(buffer.data(), std::min(1024, kRate - done));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel("ms_per_s");
}

}  // namespace

FIGURE(mix32, benchmark::kMillisecond);
