/*
 * Tests the player's options from their defaults through storing, refusal and reset to a process
 * killed right after a change. PlayerOptions works on top of the world's eng::Settings, which also
 * holds the game's progress, so the tests check that neither disturbs the other. Values reach the
 * store in two ways: through set(), which checks them, and through a raw StoredSettings, which
 * lets a test plant values that set() would refuse. The current options belong to the open world,
 * so a test makes its TestWorld first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/registry.h"
#include "engine/store/settings_service.h"
#include "game/progress/player_options.h"
#include "game/progress/preferences.h"
#include "support/killed_child.h"
#include "support/test_world.h"

using rotline::PlayerOptions;
using testing_support::TestWorld;

namespace {

namespace fs = std::filesystem;

// Remembers which options changed, in order.
struct OptionWatcher : eng::Component {
    std::vector<std::string> keys;
    // Listens just while enabled, so the event holds no pointer to a watcher that is switched off.
    void onEnable() override { PlayerOptions::current().changed.subscribe(this, &OptionWatcher::seen); }
    void onDisable() override { PlayerOptions::current().changed.unsubscribe(this, &OptionWatcher::seen); }
    void seen(const std::string& key) { keys.push_back(key); }
    static void describe(eng::Describe<OptionWatcher>&) {}
};

// Log lines put the key in brackets. Searching with them keeps one key from also matching a longer
// key that starts the same way.
std::size_t linesNaming(const eng::Log& log, const std::string& key) { return log.countContaining("[" + key + "]"); }

bool anyMovedAside(const fs::path& dir) {
    // Looks for the mark that the store puts in the name of a damaged settings file it has set
    // aside.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(PlayerOptions, ReadTheirDefaultsUntilSetAndAreStoredUnderTheirOwnKeys) {
    TestWorld t;
    PlayerOptions& o = PlayerOptions::current();
    EXPECT_EQ(o.real("opt.lookSensitivityX"), 1.0f);
    EXPECT_FALSE(o.flag("opt.invertY"));
    EXPECT_EQ(o.whole("opt.renderScale"), 100);
    EXPECT_EQ(o.whole("opt.frameCap"), 60);

    EXPECT_TRUE(o.set("opt.lookSensitivityX", 2.5));
    EXPECT_TRUE(o.set("opt.invertY", 1));
    // Zero is one of the listed frame caps, so it must be stored and read back as 0, not taken for
    // an unset option.
    EXPECT_TRUE(o.set("opt.frameCap", 0));
    EXPECT_EQ(o.real("opt.lookSensitivityX"), 2.5f);
    EXPECT_TRUE(o.flag("opt.invertY"));
    EXPECT_EQ(o.whole("opt.frameCap"), 0);

    // Progress and options share the file without touching each other's keys.
    rotline::Preferences::Instance().Cash(70);
    EXPECT_EQ(o.real("opt.lookSensitivityX"), 2.5f);
    // Three options were set and three keys exist: reading a default does not store it.
    EXPECT_EQ(eng::Settings::current().keysWithPrefix("opt.").size(), 3u);
    EXPECT_EQ(eng::Settings::current().getInt("cash"), 70);
    EXPECT_EQ(t.log().count(eng::LogLevel::Warn), 0u);
}

TEST(PlayerOptions, ABadStoredOptionReadsAsItsDefaultWithOneWarningAndTheFileStays) {
    struct Case {
        const char* key;
        eng::store::Value stored;
        // A double holds the result of all three readers, so toggles, whole numbers and reals fit
        // one table.
        double expected;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"opt.lookSensitivityX", -5.0, 1, "holds -5, outside 0.1 to 4; using the default 1"},
        {"opt.renderScale", std::int64_t{7}, 100, "holds 7, outside 50 to 100; using the default 100"},
        {"opt.fieldOfView", std::string("abc"), 65, "holds the text \"abc\", not a number; using the default 65"},
        {"opt.frameCap", std::int64_t{45}, 60, "holds 45, not one of 30, 60, 0; using the default 60"},
        {"opt.invertY", std::int64_t{2}, 0, "holds 2, outside 0 to 1; using the default 0"},
        {"opt.graphics", 1.5, 2, "holds 1.5, not a whole number; using the default 2"},
    };
    testing_support::TempDir dir;
    {
        // Written below PlayerOptions, since set() would refuse these values. The block closes the
        // raw store before the world opens the same directory.
        eng::StoredSettings raw(dir.path() / "settings.db");
        for (const Case& c : cases) {
            // The stored type is part of the case: opt.graphics holds a real 1.5 where a whole
            // number belongs, and opt.fieldOfView holds text.
            if (const auto* i = std::get_if<std::int64_t>(&c.stored)) raw.setInt(c.key, static_cast<int>(*i));
            else if (const auto* d = std::get_if<double>(&c.stored)) raw.setFloat(c.key, static_cast<float>(*d));
            else raw.setString(c.key, std::get<std::string>(c.stored));
        }
        raw.setString("opt.abc", "abc");
        raw.setInt("cash", 40);
        ASSERT_TRUE(raw.save());
    }
    TestWorld t;
    t.world().service<eng::Settings>().open(dir.path());
    // Cleared after opening, so the counts below cover just the check and the reads that follow
    // it.
    t.log().clear();
    PlayerOptions& o = PlayerOptions::current();
    o.check();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto spec = PlayerOptions::spec(c.key);
        ASSERT_NE(spec, nullptr);
        // The reader must suit the option's kind, because asking for a real option as a whole
        // number throws.
        const double read = spec->kind == rotline::OptionSpec::Kind::Real     ? o.real(c.key)
                            : spec->kind == rotline::OptionSpec::Kind::Toggle ? o.flag(c.key)
                                                                              : o.whole(c.key);
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(linesNaming(t.log(), c.key), 1u) << "one line, however often it is read";
        EXPECT_TRUE(t.log().contains(std::string("options: [") + c.key + "] " + c.said));
    }
    EXPECT_EQ(linesNaming(t.log(), "opt.abc"), 1u);
    EXPECT_TRUE(t.log().contains("options: [opt.abc] is no option of this game; left as it is"));
    // Six bad options and the one unknown key make seven warnings; cash has no part in it.
    EXPECT_EQ(t.log().count(eng::LogLevel::Warn), cases.size() + 1);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
    // A bad value is not a damaged file: the store stays where it is and the progress in it still
    // reads.
    EXPECT_FALSE(anyMovedAside(dir.path()));
    EXPECT_EQ(rotline::Preferences::Instance().Cash(), 40);

    // Setting a good value mends the option, and the mended value is what is read.
    EXPECT_TRUE(o.set("opt.renderScale", 50));
    EXPECT_EQ(o.whole("opt.renderScale"), 50);
}

TEST(PlayerOptions, RefuseValuesTheOptionDoesNotAllowAndSayWhatChanged) {
    TestWorld t;
    auto& watcher = t.object("Watcher").addComponent<OptionWatcher>();
    PlayerOptions& o = PlayerOptions::current();
    // A value out of range or off the list returns false, logs why, and leaves the option and its
    // listeners untouched.
    EXPECT_FALSE(o.set("opt.renderScale", 7));
    EXPECT_FALSE(o.set("opt.frameCap", 45));
    EXPECT_FALSE(o.set("opt.lookSensitivityY", -5));
    EXPECT_TRUE(t.log().contains("options: [opt.renderScale] refused 7, outside 50 to 100"));
    EXPECT_EQ(o.whole("opt.renderScale"), 100);
    EXPECT_TRUE(watcher.keys.empty());
    // An unknown key or the wrong reader is a mistake in the calling code, so it throws instead of
    // returning false.
    EXPECT_THROW(o.set("opt.abc", 1), std::invalid_argument);
    EXPECT_THROW(o.whole("opt.lookSensitivityX"), std::invalid_argument) << "a number read as a whole one";

    o.set("opt.fieldOfView", 90);
    o.set("opt.volumeMusic", 0.25);
    EXPECT_EQ(watcher.keys, (std::vector<std::string>{"opt.fieldOfView", "opt.volumeMusic"}));

    watcher.keys.clear();
    eng::Settings::current().setInt("level", 3);
    o.resetToDefaults();
    // Reset announces just the two options that had been changed; those still at their defaults
    // stay silent.
    EXPECT_EQ(watcher.keys, (std::vector<std::string>{"opt.fieldOfView", "opt.volumeMusic"}));
    EXPECT_EQ(o.whole("opt.fieldOfView"), 65);
    EXPECT_EQ(o.real("opt.volumeMusic"), 1.0f);
    // Reset removes the keys instead of writing the defaults into them.
    EXPECT_TRUE(eng::Settings::current().keysWithPrefix("opt.").empty());
    EXPECT_EQ(eng::Settings::current().getInt("level"), 3) << "progress is no option";
}

// A child changes one option and says so; it is killed at once. The change is in the file.
TEST(PlayerOptions, SurviveAKillRightAfterTheyChange) {
    testing_support::TempDir dir;
    // Every round opens the file left by the process killed before it. The values differ each
    // time, from 60 and 0.5 in round 0 to 64 and 2.5 in round 4, so a value left from an earlier
    // round would be caught.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const testing_support::KilledChild child = testing_support::killWhenReady([&](const std::function<void()>& ready) {
            TestWorld t;
            t.world().service<eng::Settings>().open(dir.path());
            PlayerOptions::current().set("opt.fieldOfView", 60 + round);
            PlayerOptions::current().set("opt.lookSensitivityX", 0.5 + 0.5 * round);
            // Signalled after both calls have returned, so the kill cannot come before the
            // changes.
            ready();
            testing_support::waitToBeKilled();  // the world still open, nothing closed or flushed
        });
        ASSERT_TRUE(child.ready);
        // Had the child ended by itself, its world could have closed normally and the round would
        // prove nothing.
        ASSERT_TRUE(child.killed);

        TestWorld t;
        t.world().service<eng::Settings>().open(dir.path());
        EXPECT_EQ(PlayerOptions::current().whole("opt.fieldOfView"), 60 + round);
        // Steps of one half are exact in a float, so plain equality is enough.
        EXPECT_EQ(PlayerOptions::current().real("opt.lookSensitivityX"), 0.5f + 0.5f * static_cast<float>(round));
        EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
    }
}
