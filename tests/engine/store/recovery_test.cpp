/*
 * Damages settings files in known ways and checks what opening them brings back: the newest sound
 * backup, whatever survived, or defaults. makeHistory builds a file with three generations of
 * values, a damage function spoils it, and the value of "cash" then tells which generation was
 * recovered. When a loss is noticed, one error is logged and the damaged file is moved aside under
 * a new name. The damage is applied after the store has closed, or to a copy of its files, so no
 * open connection interferes.
 */
#include "engine/store/stored_settings.h"

#include "store_test.h"

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using eng::StoredSettings;
using store_test::rows;

// Distinct enough to be found by a plain search through the file's bytes, where flipBitIn needs
// exactly one match.
constexpr char kMarker[] = "marker-7f3a9c";

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Flips the lowest bit of the one copy of `text` in the file: SQLite sees nothing
// wrong, only our checksum can.
void flipBitIn(const fs::path& file, const std::string& text) {
    std::string bytes = readAll(file);
    const auto at = bytes.find(text);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(text, at + 1), std::string::npos) << "stale copies would hide the flip";
    // The 'm' of the marker, 0x6D, becomes 'l', 0x6C. The length is unchanged, so the file's
    // structure still holds together.
    bytes[at] ^= 1;
    writeAll(file, bytes);
}

// Record history: generation 1 {cash 100, name "first"}, checkpoint, generation 2
// {cash 250, volume 0.75, name kMarker}, [backup of 2], generation 3 {cash 999}.
// Closing folds it all into settings.db. With dropWal, `into` instead gets
// settings.db as it stood before closing, beside a WAL that never made it: the
// file a deleted WAL leaves behind.
void makeHistory(const fs::path& into, bool withBackup, bool dropWal) {
    // For a dropped WAL the store works in a subfolder, so that `into` receives only the files
    // copied at the end.
    const fs::path build = dropWal ? into / "live" : into;
    fs::create_directories(build);
    StoredSettings s(build / "settings.db");
    s.setInt("cash", 100);
    s.setString("name", "first");
    ASSERT_TRUE(s.save());
    // Moves generation 1 from the WAL into settings.db itself. That is why a copy without its WAL
    // still has cash 100.
    s.checkpoint();
    s.setInt("cash", 250);
    s.setFloat("volume", 0.75f);
    s.setString("name", kMarker);
    ASSERT_TRUE(s.save());
    if (withBackup) s.backup();
    s.setInt("cash", 999);
    ASSERT_TRUE(s.save());
    if (!dropWal) return;
    // `s` is still open here, and that matters: closing it would fold the later generations into
    // settings.db before the copy.
    for (const char* name : {"settings.db", "settings.db.backup"})
        if (fs::exists(build / name)) fs::copy_file(build / name, into / name);
}

void zeroHeader(const fs::path& file) {
    std::string bytes = readAll(file);
    // The first 100 bytes are SQLite's database header; the pages after them stay as they were.
    std::fill_n(bytes.begin(), 100, '\0');
    writeAll(file, bytes);
}

// Garbage across the middle of the cells on the settings table's page.
void smashTablePage(const fs::path& file) {
    const int pageSize = std::stoi(rows(file, "PRAGMA page_size")[0][0]);
    const int root = std::stoi(rows(file, "SELECT rootpage FROM sqlite_schema WHERE name = 'settings'")[0][0]);
    std::string bytes = readAll(file);
    // SQLite numbers pages from 1, so page 2 starts one page size into the file.
    const std::size_t page = static_cast<std::size_t>(root - 1) * pageSize;
    // Bytes 5 and 6 of a b-tree page header hold, high byte first, the offset at which its cell
    // contents begin. Cells fill the page from there to its end.
    const int cellsStart = static_cast<unsigned char>(bytes[page + 5]) << 8 | static_cast<unsigned char>(bytes[page + 6]);
    // With a page size of 4096 and cells from 3996, the middle is 4046, and the 32 bytes from 4030
    // to 4061 are overwritten.
    std::fill_n(bytes.begin() + page + (cellsStart + pageSize) / 2 - 16, 32, '\xa5');
    writeAll(file, bytes);
}

void truncateHalf(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }
// SQLite takes an empty file for a new, empty database, so without a backup there is no sign that
// anything was lost.
void truncateAll(const fs::path& file) { fs::resize_file(file, 0); }
void flipMarkerBit(const fs::path& file) { flipBitIn(file, kMarker); }

// A sound SQLite file whose settings table has other columns. Its cash of 5 must not be taken for
// ours; the table below expects 0.
void foreignTable(const fs::path& file) {
    fs::remove(file);
    rows(file, "CREATE TABLE settings(name TEXT, data)");
    rows(file, "INSERT INTO settings VALUES('cash', 5)");
}

// One way to spoil the file and what to expect when there is no backup. With a backup the
// expectations are the same for every damage, so they are not listed here.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);  // null: the WAL is gone, nothing else
    bool lossWithoutBackup;               // false: nothing we can tell is lost, so no error and nothing moved
    int cashWithoutBackup;                // 0: defaults
};

const Damage kDamages[] = {
    {"ZeroedHeader", zeroHeader, true, 0},         {"BadPage", smashTablePage, true, 0},
    {"Truncated", truncateHalf, true, 0},          {"ZeroLength", truncateAll, false, 0},
    {"FlippedBitInValue", flipMarkerBit, true, 0}, {"ForeignSettingsTable", foreignTable, true, 0},
    {"WalDeleted", nullptr, false, 100},
};

// gtest finds this by its name and prints it for the parameter, instead of the raw bytes of the
// struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedFile : public store_test::StoreTest, public ::testing::WithParamInterface<std::tuple<Damage, bool>> {};

TEST_P(DamagedFile, RecoversWithOneErrorLine) {
    const auto& [damage, withBackup] = GetParam();
    // A null `apply` asks for the history without its WAL, which is the whole damage in that case.
    makeHistory(dir_, withBackup, !damage.apply);
    if (damage.apply) damage.apply(file());
    eng::Log::current().clear();

    // With a backup even a deleted WAL is noticed: the file is intact but holds cash 100, while
    // the backup holds the later 250.
    const bool lost = withBackup || damage.lossWithoutBackup;
    // The backup holds generation 2; without one we get defaults, or what survived.
    const int cash = withBackup ? 250 : damage.cashWithoutBackup;
    {
        StoredSettings s(file());
        EXPECT_EQ(errors(), lost ? 1u : 0u);
        EXPECT_EQ(eng::Log::current().contains("settings: [settings.db] "), lost) << "names the file";
        EXPECT_EQ(s.getInt("cash", 0), cash);
        if (withBackup) {
            EXPECT_EQ(s.getFloat("volume"), 0.75f);
            EXPECT_EQ(s.getString("name"), kMarker);
        }
    }
    // A quiet start moves nothing; a noticed loss keeps the damaged file beside the new one.
    EXPECT_EQ(movedAside().size(), lost ? 1u : 0u);

    // What was recovered is written back: the next open is clean.
    eng::Log::current().clear();
    StoredSettings again(file());
    EXPECT_EQ(errors(), 0u);
    EXPECT_EQ(again.getInt("cash", 0), cash);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedFile, ::testing::Combine(::testing::ValuesIn(kDamages), ::testing::Bool()),
                         [](const auto& info) {
                             // Gives names such as ZeroedHeaderWithBackup, made of letters only as
                             // gtest requires.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithBackup" : "NoBackup");
                         });

using RecoveryTest = store_test::StoreTest;

TEST_F(RecoveryTest, LogLineSaysWhatWasWrongAndWhereItWent) {
    makeHistory(dir_, true, false);
    flipMarkerBit(file());
    eng::Log::current().clear();
    StoredSettings s(file());
    // Stops the test here if there is no such file, since the next line takes the first element.
    ASSERT_EQ(movedAside().size(), 1u);
    const std::string aside = movedAside()[0].filename().string();
    EXPECT_TRUE(
        eng::Log::current().contains("settings: [settings.db] corrupt (checksum mismatch in key 'name'), moved aside as " +
                                     aside + ", restored the backup of "));
}

TEST_F(RecoveryTest, DamagedNewestBackupGivesWayToTheOlder) {
    {
        StoredSettings s(file());
        s.setInt("cash", 1);
        ASSERT_TRUE(s.save());
        s.backup();
        s.setInt("cash", 2);
        s.setString("tag", "second-backup");
        ASSERT_TRUE(s.save());
        s.backup();  // the first moves to settings.db.backup.1
        s.setInt("cash", 3);
        ASSERT_TRUE(s.save());
    }
    // The tag exists only in the second backup, so this spoils the newest and leaves the older one
    // alone.
    flipBitIn(dir_ / "settings.db.backup", "second-backup");
    zeroHeader(file());
    eng::Log::current().clear();

    StoredSettings s(file());
    // Two files are bad, the main one and the newest backup, yet the recovery is told in one error
    // line.
    EXPECT_EQ(errors(), 1u);
    EXPECT_EQ(s.getInt("cash"), 1);
    // The first backup was taken before the tag was set, so its absence confirms, with cash 1,
    // which backup was used.
    EXPECT_FALSE(s.hasKey("tag"));
}

TEST_F(RecoveryTest, MissingFileComesBackFromItsBackup) {
    {
        StoredSettings s(file());
        s.setInt("cash", 42);
        ASSERT_TRUE(s.save());
        s.backup();
    }
    fs::remove(file());
    eng::Log::current().clear();

    StoredSettings s(file());
    // A missing file counts as a loss only because a backup shows that there once was one; the
    // next test has neither and stays quiet.
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(eng::Log::current().contains("settings: [settings.db] missing, restored the backup of "));
    EXPECT_EQ(s.getInt("cash"), 42);
}

TEST_F(RecoveryTest, NewFileWithoutBackupIsAQuietFreshStart) {
    StoredSettings s(file());
    EXPECT_EQ(errors(), 0u);
    EXPECT_FALSE(s.hasKey("cash"));
    // Opening alone creates the file; nothing has been saved yet.
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(RecoveryTest, BackupIsASelfContainedVerifiedCopy) {
    {
        StoredSettings s(file());
        s.setInt("cash", 7);
        ASSERT_TRUE(s.save());
        s.backup();
    }
    const fs::path backup = dir_ / "settings.db.backup";
    // In "delete" mode the backup does not depend on a WAL beside it, so this one file can be
    // copied or restored alone.
    EXPECT_EQ(rows(backup, "PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"delete"}}));
    EXPECT_EQ(rows(backup, "SELECT key, value FROM settings"), (std::vector<std::vector<std::string>>{{"cash", "7"}}));
    // No temporary file is left over once the backup is done.
    EXPECT_FALSE(fs::exists(dir_ / "settings.db.backup.tmp"));
}

}  // namespace
