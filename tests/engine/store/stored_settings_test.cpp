/*
 * Drives StoredSettings against a real SQLite file and checks what survives a save and a reopen:
 * values, storage classes, deletes and the number of commits. Most tests write through one
 * instance in an inner block, let it go out of scope, and open another on the same path, so that
 * the later one answers from the file and not from the first one's memory. The block matters,
 * because an instance that finds the file held by another can read it but not save. Where the
 * getters would hide the stored form, rows() queries the settings table directly.
 */
#include "engine/store/stored_settings.h"

#include "store_test.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <thread>
#include <variant>

namespace {

using eng::StoredSettings;
using store_test::rows;
using Setting = std::variant<int, float, std::string>;
using StoredSettingsTest = store_test::StoreTest;

// The variant holds one alternative at a time, so one setter runs per call. The type of the
// literal in a table therefore decides which setter is under test: 2.0f goes through setFloat, 2
// would go through setInt.
void put(StoredSettings& s, const std::string& key, const Setting& value) {
    if (auto* i = std::get_if<int>(&value)) s.setInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) s.setFloat(key, *f);
    if (auto* t = std::get_if<std::string>(&value)) s.setString(key, *t);
}

// Compares bytes because == calls -0.0f and 0.0f equal, which would let a lost sign in
// "minus_zero" pass.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Entry {
    const char* key;
    Setting value;
    const char* storedAs;  // typeof(value) in the file
};

// Values at the edges of each type. 3.0e38f lies just under the largest float, about 3.4e38. The
// explicit length 3 keeps the byte after the NUL, which a plain literal would drop. The last key
// carries a quote and SQL, so it comes back intact only if keys never become part of a statement's
// text. Keys must differ, since the row count is compared with the size of this table.
const Entry kEntries[] = {
    {"cash", 1200, "integer"},
    {"debt", -7, "integer"},
    {"highscore", INT_MAX, "integer"},
    {"volume", 0.75f, "real"},
    {"whole", 2.0f, "real"},  // a whole REAL must not come back as INTEGER
    {"minus_zero", -0.0f, "real"},
    {"huge", 3.0e38f, "real"},
    {"infinite", INFINITY, "real"},
    {"name", std::string("survivor"), "text"},
    {"digits", std::string("42"), "text"},  // text of digits stays text
    {"blank", std::string(), "text"},
    {"nul_inside", std::string("a\0b", 3), "text"},
    {"it's'); DROP TABLE settings;--", std::string("still data"), "text"},
};

TEST_F(StoredSettingsTest, RoundTripKeepsValuesAndStorageClasses) {
    {
        StoredSettings s(file());
        for (const auto& e : kEntries) put(s, e.key, e.value);
        ASSERT_TRUE(s.save());
    }
    StoredSettings s(file());
    for (const auto& e : kEntries) {
        SCOPED_TRACE(e.key);
        ASSERT_TRUE(s.hasKey(e.key));
        if (auto* i = std::get_if<int>(&e.value)) {
            EXPECT_EQ(s.getInt(e.key), *i);
        } else if (auto* f = std::get_if<float>(&e.value)) {
            EXPECT_TRUE(sameBits(s.getFloat(e.key), *f)) << s.getFloat(e.key);
        } else {
            // The entry "blank" must come back as an empty string; the non-empty fallback would
            // show if it were taken for a missing key.
            EXPECT_EQ(s.getString(e.key, "fallback"), std::get<std::string>(e.value));
        }
    }
    // Keyed by name because the query has no ORDER BY and so promises no row order.
    std::map<std::string, std::string> types;
    for (const auto& row : rows(file(), "SELECT key, typeof(value) FROM settings")) types[row[0]] = row[1];
    // Must come before the lookups below: operator[] inserts an empty string for a missing key and
    // would change the size. It also catches surplus rows, which the lookups would not notice.
    EXPECT_EQ(types.size(), std::size(kEntries));
    for (const auto& e : kEntries) EXPECT_EQ(types[e.key], e.storedAs) << e.key;
    EXPECT_EQ(errors(), 0u);
}

// One stored value and what each getter must answer for it. A field equal to its fallback means
// that the getter has to refuse the conversion.
struct Conversion {
    const char* what;
    Setting stored;
    int asInt;  // fallbacks: -1, -1.0f, "fallback"
    float asFloat;
    std::string asString;
};

// Rounding goes to the nearest int: 2.6 gives 3, where truncation would give 2, and -2.6 gives -3.
// 1e20 has a sign and a size, so it clamps to INT_MAX, while infinity takes the fallback -1. Text
// made of digits is not parsed.
const Conversion kConversions[] = {
    {"int read as float", 3, 3, 3.0f, "fallback"},
    {"float rounds to the nearest int", 2.6f, 3, 2.6f, "fallback"},
    {"negative float rounds away from zero", -2.6f, -3, -2.6f, "fallback"},
    {"float beyond int range clamps", 1e20f, INT_MAX, 1e20f, "fallback"},
    {"infinite float is no int", INFINITY, -1, INFINITY, "fallback"},
    {"text is no number", std::string("42"), -1, -1.0f, "42"},
};

TEST_F(StoredSettingsTest, GettersConvertBetweenNumbersButNotText) {
    {
        StoredSettings s(file());
        // The description doubles as the key, so two cases with the same text would overwrite each
        // other.
        for (const auto& c : kConversions) put(s, c.what, c.stored);
        for (const auto& c : kConversions) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(s.getInt(c.what, -1), c.asInt);
            EXPECT_EQ(s.getFloat(c.what, -1.0f), c.asFloat);
            EXPECT_EQ(s.getString(c.what, "fallback"), c.asString);
        }
        ASSERT_TRUE(s.save());
    }
    // The storage class decides after a reload too.
    StoredSettings s(file());
    for (const auto& c : kConversions) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(s.getInt(c.what, -1), c.asInt);
        EXPECT_EQ(s.getString(c.what, "fallback"), c.asString);
    }
    EXPECT_FALSE(s.hasKey("never set"));
    // The fallback is not 0, so a getter that ignored it and returned a plain zero would fail.
    EXPECT_EQ(s.getInt("never set", 5), 5);
}

// "a" is deleted only after a save has put it into the file, so the second save has to remove a
// stored row and not just forget a pending write. The second instance then clears the rest and
// adds "d", and the third must find "d" alone.
TEST_F(StoredSettingsTest, DeletesReachTheFile) {
    {
        StoredSettings s(file());
        s.setInt("a", 1);
        s.setInt("b", 2);
        s.setInt("c", 3);
        ASSERT_TRUE(s.save());
        s.deleteKey("a");
        ASSERT_TRUE(s.save());
    }
    {
        StoredSettings s(file());
        EXPECT_FALSE(s.hasKey("a"));
        EXPECT_EQ(s.getInt("b"), 2);
        // Takes effect in memory at once: "b" is gone before the save.
        s.deleteAll();
        EXPECT_FALSE(s.hasKey("b"));
        s.setInt("d", 4);  // set after deleteAll survives it
        ASSERT_TRUE(s.save());
    }
    StoredSettings s(file());
    EXPECT_EQ(s.getInt("d"), 4);
    // Asks the table itself, since a correct "d" says nothing about leftover rows for "b" or "c".
    EXPECT_EQ(rows(file(), "SELECT key FROM settings"), (std::vector<std::vector<std::string>>{{"d"}}));
}

// The first instance goes away with "cash" at 2 and "extra" unsaved, so the test also fixes that
// destruction does not save. The reopened file still holds the 1 of the last save.
TEST_F(StoredSettingsTest, ChangesStayInMemoryUntilSaved) {
    {
        StoredSettings s(file());
        s.setInt("cash", 1);
        ASSERT_TRUE(s.save());
        s.setInt("cash", 2);
        s.setInt("extra", 3);
        EXPECT_EQ(s.getInt("cash"), 2);
    }
    StoredSettings s(file());
    EXPECT_EQ(s.getInt("cash"), 1);
    EXPECT_FALSE(s.hasKey("extra"));
}

TEST_F(StoredSettingsTest, ScopeFoldsSavesIntoOneCommit) {
    {
        StoredSettings s(file());
        s.setInt("warm", 0);
        ASSERT_TRUE(s.save());  // the first commit also writes the WAL header

        // The counter belongs to the class and not to an instance, so each step compares it with a
        // value taken just before.
        auto before = StoredSettings::syncCount();
        s.setInt("a", 1);
        ASSERT_TRUE(s.save());
        EXPECT_EQ(StoredSettings::syncCount() - before, 1u) << "one save, one fsync";

        before = StoredSettings::syncCount();
        {
            // Inside a scope save() returns true although nothing has been synced yet. The end of
            // the inner scope must not commit either; the check after it would see that. Three
            // saves, covering "a", "b" and "c", thus cost one sync when the outer scope ends.
            StoredSettings::Scope outer(s);
            s.setInt("a", 2);
            EXPECT_TRUE(s.save());
            {
                StoredSettings::Scope inner(s);
                s.setInt("b", 3);
                EXPECT_TRUE(s.save());
            }
            s.setString("c", "x");
            EXPECT_TRUE(s.save());
            EXPECT_EQ(StoredSettings::syncCount(), before) << "nothing commits inside a scope";
        }
        EXPECT_EQ(StoredSettings::syncCount() - before, 1u);

        before = StoredSettings::syncCount();
        {
            // No save() is asked for here, so leaving the scope must not write the change; the
            // reread below finds no such key.
            StoredSettings::Scope idle(s);
            s.setInt("unsaved", 1);
        }
        EXPECT_EQ(StoredSettings::syncCount(), before) << "a scope without save() commits nothing";
    }
    StoredSettings reread(file());
    EXPECT_EQ(reread.getInt("a"), 2);
    EXPECT_EQ(reread.getInt("b"), 3);
    EXPECT_EQ(reread.getString("c"), "x");
    EXPECT_FALSE(reread.hasKey("unsaved"));
}

// A row written by another tool, with a valid checksum, so only its value is odd.
void writeRow(const std::filesystem::path& file, const std::string& key, const eng::store::Value& value) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, value, checksum) VALUES(?1, ?2, ?3)", -1, &put, nullptr);
    // Length -1 makes SQLite stop at the first NUL. Keys and texts passed in must not contain one,
    // or the row would differ from the strings the checksum is taken from.
    sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (auto* i = std::get_if<std::int64_t>(&value)) sqlite3_bind_int64(put, 2, *i);
    if (auto* d = std::get_if<double>(&value)) sqlite3_bind_double(put, 2, *d);
    // A value of a type not handled here would leave ?2 unbound, which SQLite treats as NULL.
    if (auto* t = std::get_if<std::string>(&value)) sqlite3_bind_text(put, 2, t->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(put, 3, eng::store::checksum(key, value));
    EXPECT_EQ(sqlite3_step(put), SQLITE_DONE);
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(put);
    sqlite3_close(db);
}

// Numbers beyond the int range clamp to the nearer end, so 9999999999 reads as INT_MAX; texts and
// infinity have no such end and read as the fallback 0.
TEST_F(StoredSettingsTest, OddIntegerValuesAreReadWithOneLineEach) {
    struct Odd {
        const char* key;
        eng::store::Value stored;
        int read;  // with fallback 0
        const char* says;
    };
    const Odd odd[] = {
        {"cash", std::string("inf"), 0, "key 'cash' holds the text \"inf\", not a whole number; read as 0"},
        {"bomb", std::string("NaN"), 0, "key 'bomb' holds the text \"NaN\", not a whole number; read as 0"},
        {"totalammo", std::int64_t{9'999'999'999}, INT_MAX, "key 'totalammo' holds 9999999999, beyond the whole-number range"},
        {"score", std::int64_t{-9'999'999'999}, INT_MIN, "key 'score' holds -9999999999, beyond the whole-number range"},
        {"level", INFINITY, 0, "key 'level' holds an endless number, not a whole number; read as 0"},
    };
    {
        // writeRow creates no table, so one must exist before it runs; this save sees to that.
        StoredSettings s(file());
        s.setInt("fine", 3);
        ASSERT_TRUE(s.save());
    }
    for (const Odd& o : odd) writeRow(file(), o.key, o.stored);
    // Cleared before the reading instance opens, so the warnings counted below are its own.
    eng::Log::current().clear();
    StoredSettings s(file());
    // Each of the five keys is read twice. Ten reads must still give five warnings.
    for (int pass = 0; pass < 2; ++pass)
        for (const Odd& o : odd) EXPECT_EQ(s.getInt(o.key), o.read) << o.key;
    EXPECT_EQ(s.getInt("fine"), 3);
    EXPECT_EQ(eng::Log::current().count(eng::LogLevel::Warn), std::size(odd)) << "one line per key, however often read";
    for (const Odd& o : odd) EXPECT_TRUE(eng::Log::current().contains(o.says)) << o.says;
    EXPECT_EQ(errors(), 0u);
}

// The first instance stays open throughout, which is what makes the second find the file held.
TEST_F(StoredSettingsTest, ASecondHolderOfTheFileReadsItButSavesNothing) {
    StoredSettings first(file());
    first.setInt("cash", 2250);
    ASSERT_TRUE(first.save());
    eng::Log::current().clear();
    {
        StoredSettings second(file());
        EXPECT_TRUE(second.heldElsewhere());
        EXPECT_FALSE(second.canSave());
        // The one error comes from opening. The refused save further down adds none, so the count
        // is still 1 there.
        EXPECT_EQ(errors(), 1u);
        EXPECT_TRUE(eng::Log::current().contains("settings: [settings.db] is in use by another copy of the game"));
        EXPECT_EQ(second.getInt("cash"), 2250);
        second.setInt("cash", 1700);
        EXPECT_FALSE(second.save());
        EXPECT_EQ(errors(), 1u);
    }
    first.setInt("ammo", 1);
    EXPECT_TRUE(first.save());
    // The second holder's 1700 lived in its memory only, and the first one's later save did not
    // pick it up.
    EXPECT_EQ(rows(file(), "SELECT value FROM settings WHERE key = 'cash'"), (std::vector<std::vector<std::string>>{{"2250"}}));
}

TEST_F(StoredSettingsTest, ASaveWaitsOutABriefLockFromAnotherReader) {
    StoredSettings s(file());
    s.setInt("cash", 1);
    ASSERT_TRUE(s.save());
    // Another connection holds the write lock for a moment, as a backup copy might.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take it only at the first write,
    // and the save would meet no lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock has to be released from another thread, because save() below blocks this one until
    // it is gone.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    s.setInt("cash", 2);
    EXPECT_TRUE(s.save());
    // Joined before the close, since the thread still uses the connection, and a joinable
    // std::thread must not be destroyed.
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(errors(), 0u);
    EXPECT_EQ(rows(file(), "SELECT value FROM settings WHERE key = 'cash'"), (std::vector<std::vector<std::string>>{{"2"}}));
}

TEST_F(StoredSettingsTest, NaNIsRefusedSoTheFileStaysValid) {
    {
        StoredSettings s(file());
        s.setFloat("volume", 0.5f);
        // SQLite turns a bound NaN into NULL, so letting it through would lose the number. The
        // refusal keeps the earlier 0.5 instead of dropping the key.
        s.setFloat("volume", NAN);
        EXPECT_EQ(s.getFloat("volume"), 0.5f);
        EXPECT_TRUE(eng::Log::current().contains("refused NaN for key 'volume'"));
        ASSERT_TRUE(s.save());
    }
    StoredSettings s(file());
    EXPECT_EQ(s.getFloat("volume"), 0.5f);
    EXPECT_EQ(errors(), 0u);
}

}  // namespace
