#include "bench/figures.h"
#include "bench/game_world.h"
#include "engine/store/stored_settings.h"

#include <array>
#include <filesystem>
#include <string>

namespace {

// One save() of a 32-key record (31 ints and a string) with one value changed,
// on the temp folder's disk: one WAL append and its fsync.
void save_ms(benchmark::State& state) {
    bench::TempFolder scratch("bench-store");
    if (!scratch.made()) return state.SkipWithError("cannot make a temp folder");
    const std::string& folder = scratch.path();
    std::array<std::string, 31> keys;
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = "key" + std::to_string(i);
    std::uint64_t syncs = 0;
    {
        eng::StoredSettings settings(std::filesystem::path(folder) / "settings.db");
        for (std::size_t i = 0; i < keys.size(); ++i) settings.setInt(keys[i], static_cast<int>(i));
        settings.setString("name", "survivor");
        settings.save();

        int n = 0;
        const std::uint64_t before = eng::StoredSettings::syncCount();
        for (auto _ : state) {
            settings.setInt(keys[n % keys.size()], n);
            ++n;
            if (!settings.save()) state.SkipWithError("save failed");
        }
        syncs = eng::StoredSettings::syncCount() - before;
    }
    state.counters["save_fsyncs"] = static_cast<double>(syncs) / static_cast<double>(state.iterations());
}

FIGURE(save_ms, benchmark::kMillisecond);

}  // namespace
