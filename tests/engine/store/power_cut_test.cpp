/*
 * Saves a numbered record again and again while a simulated power cut strikes, then reopens the
 * file and checks what is left. `reported` carries the highest number known to be saved from one
 * round to the next, and the same file is used throughout. A round fails if the record mixes two
 * saves, or if it is older than a save that returned true.
 */
#include "engine/store/stored_settings.h"

#include "store_test.h"
#include "support/power_cut.h"
#include "support/soak.h"

#include <algorithm>
#include <random>

namespace {

namespace fs = std::filesystem;
using eng::StoredSettings;
using StoredSettingsPowerCut = store_test::StoreTest;

using store_test::key;

TEST_F(StoredSettingsPowerCut, LeavesTheOldRecordOrTheNewAndLosesNothingReportedSaved) {
    std::mt19937_64 rng(20261224);
    const int rounds = testing_support::soakSize(40, 1000);
    int reported = 0, torn = 0, lost = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            testing_support::PowerCut cut(rng(), std::uniform_int_distribution<int>(1, 60)(rng));
            {
                // The inner scope closes the settings before settle() runs, while the cut is still
                // in place.
                StoredSettings s(file());
                std::bernoulli_distribution now(0.1);
                // Saves until the power goes; backups and checkpoints as scene loads take them.
                for (int n = reported + 1; !cut.happened() && n <= reported + 100; ++n) {
                    store_test::setRecord(s, n);
                    if (s.save()) reported = n;
                    if (now(rng)) s.backup();
                    if (now(rng)) s.checkpoint();
                }
            }
            cut.settle();
        }
        // The WAL index lived in shared memory.
        std::error_code ec;
        fs::remove(dir_ / "settings.db-shm", ec);
        eng::Log::current().clear();

        StoredSettings s(file());
        const int n = s.getInt(key(0));
        torn += !(errors() == 0 && store_test::recordIs(s, n));
        // With 57 reported, finding 56 is a loss. Finding 58 is not: that save may have reached
        // the disk without being able to say so.
        lost += n < reported;
        // Takes over such an unreported save, so that the next round starts above what the file
        // holds.
        reported = std::max(reported, n);
    }
    testing_support::figure("powercut_rounds", rounds, "rounds");
    testing_support::figure("powercut_torn", torn, "records");
    testing_support::figure("powercut_lost", lost, "saves");
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(lost, 0) << "a save that returned true survives the cut";
    EXPECT_GT(reported, rounds) << "the rounds saved something";
}

}  // namespace
