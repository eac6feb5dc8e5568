/*
 * Puts the settings store through real failures of the system below it: a process killed while
 * saving, a full disk, a read-only folder and an immutable file. Each test reopens the file with a
 * new StoredSettings afterwards, so what is checked at the end comes from disk and not from
 * memory. In the failure cases a save returns false, the changed values stay readable, and a later
 * save writes them once the obstacle is gone. The mount and attribute tests need rights the
 * machine may not grant, and skip themselves without them.
 */
#include "engine/store/stored_settings.h"

#include "store_test.h"
#include "support/killed_child.h"
#include "support/soak.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>

namespace {

namespace fs = std::filesystem;
using eng::StoredSettings;
using StoredSettingsDurability = store_test::StoreTest;

using store_test::key;

// Sets every key to N, saves, N++ until killed; says it is ready after the first save.
[[noreturn]] void saveForever(const fs::path& file, const std::function<void()>& ready) {
    StoredSettings s(file);
    // Goes on from what the last child left, so the numbers rise across rounds: if the file holds
    // 12, this child saves 13 first.
    for (int n = s.getInt(key(0)) + 1;; ++n) {
        store_test::setRecord(s, n);
        s.save();
        ready();
    }
}

TEST_F(StoredSettingsDurability, KillDuringSavesLeavesTheOldRecordOrTheNew) {
    // The fixed seed repeats the same delays on each run, though where in a save the kill lands
    // still depends on timing.
    std::mt19937 rng(1766451200);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    const int rounds = testing_support::soakSize(30, 1000);
    int last = 0, torn = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const testing_support::KilledChild child = testing_support::killWhenReady(
            [&](const std::function<void()>& ready) { saveForever(file(), ready); }, std::chrono::microseconds(delayUs(rng)));
        ASSERT_TRUE(child.ready);
        ASSERT_TRUE(child.killed);

        // Drops what earlier rounds logged, so errors() counts only what opening this file
        // reports.
        eng::Log::current().clear();
        StoredSettings s(file());  // verifies every row's checksum
        const int n = s.getInt(key(0));
        // Each child saved at least once, and what it left is one save whole.
        torn += !(errors() == 0 && n > last && store_test::recordIs(s, n));
        // The next child starts at n + 1 and is killed only after a save, so the next round has to
        // find more than this.
        last = n;
    }
    testing_support::figure("kill_rounds", rounds, "rounds");
    testing_support::figure("kill_torn", torn, "records");
    EXPECT_EQ(torn, 0);
}

// Mounts for the duration of a test; skips it when mounting is not allowed.
struct Mount {
    fs::path at;
    // `at` stays empty until a mount succeeds, so a skipped test unmounts nothing. MNT_DETACH
    // takes the mount out of the tree even if a file on it is still open.
    ~Mount() {
        if (!at.empty()) umount2(at.c_str(), MNT_DETACH);
    }
};

// Writes until the disk says no.
void fill(const fs::path& file) {
    // A failed assertion here returns from this helper only; the calling test carries on with its
    // failure recorded.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    // A short write ends the loop just as an error does.
    while (write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {}
    close(fd);
}

TEST_F(StoredSettingsDurability, FullDiskFailsEachSaveUntilSpaceReturns) {
    const fs::path small = dir_ / "small";
    fs::create_directory(small);
    Mount mount;
    // A tiny file system of its own can be filled quickly without touching the real disk.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    mount.at = small;
    {
        StoredSettings s(small / "settings.db");
        store_test::setRecord(s, 1);
        ASSERT_TRUE(s.save());
        fill(small / "filler");
        eng::Log::current().clear();

        // One key of the record changes and one new key is added; the other keys stay at 1, which
        // the reread checks through key(1).
        s.setInt(key(0), 777);
        s.setString("note", "written while full");
        EXPECT_FALSE(s.save());
        EXPECT_EQ(errors(), 1u);
        EXPECT_TRUE(eng::Log::current().contains("settings: [settings.db] save failed (database or disk is full)"));
        // Nothing was set since the last attempt, yet the save fails again: the changes are still
        // waiting and were not dropped.
        EXPECT_FALSE(s.save());
        EXPECT_EQ(errors(), 2u) << "one line per failed save";
        EXPECT_EQ(s.getInt(key(0)), 777);
        EXPECT_EQ(s.getString("note"), "written while full");

        fs::remove(small / "filler");
        // No value is set again; the save writes what the failed ones left waiting.
        EXPECT_TRUE(s.save());
        EXPECT_EQ(errors(), 2u);
    }
    StoredSettings reread(small / "settings.db");
    EXPECT_EQ(reread.getInt(key(0)), 777);
    EXPECT_EQ(reread.getInt(key(1)), 1);
    EXPECT_EQ(reread.getString("note"), "written while full");
}

TEST_F(StoredSettingsDurability, ReadOnlyFolderKeepsChangesUntilItIsWritable) {
    const fs::path data = dir_ / "data";
    const fs::path view = dir_ / "view";
    fs::create_directory(data);
    fs::create_directory(view);
    {
        StoredSettings s(data / "settings.db");
        s.setInt("cash", 100);
        s.setString("name", "first");
        ASSERT_TRUE(s.save());
    }
    // Root ignores permission bits, so the folder is made read-only by a bind mount.
    Mount mount;
    if (::mount(data.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount: " << std::strerror(errno);
    // Set before the remount, so the bind mount is undone even if the next step fails and the test
    // skips.
    mount.at = view;
    // A bind mount ignores the read-only flag when it is first made, so it takes this second call
    // to apply it.
    if (::mount(nullptr, view.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "cannot remount read-only: " << std::strerror(errno);
    eng::Log::current().clear();
    {
        StoredSettings s(view / "settings.db");
        EXPECT_EQ(errors(), 1u) << "cannot open for writing";
        EXPECT_EQ(s.getInt("cash"), 100) << "still read as it is";

        EXPECT_FALSE(s.canSave());
        // Sets 5, 6 and 7 in turn. Each save fails, but the value in memory follows, so 7 is what
        // the next read gives.
        for (int save = 0; save < 3; ++save) {
            s.setInt("cash", 5 + save);
            EXPECT_FALSE(s.save());
        }
        EXPECT_EQ(errors(), 1u) << "said once when opened, not at every save";
        EXPECT_EQ(s.getInt("cash"), 7);

        // The same remount without MS_RDONLY makes the view writable while the settings object
        // stays open.
        ASSERT_EQ(::mount(nullptr, view.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr), 0) << std::strerror(errno);
        // The same object recovers by itself: the save stores the waiting 7, and the return to
        // normal is logged without counting as an error.
        EXPECT_TRUE(s.save());
        EXPECT_TRUE(s.canSave());
        EXPECT_EQ(errors(), 1u);
        EXPECT_TRUE(eng::Log::current().contains("settings: [settings.db] can be written again"));
        EXPECT_EQ(s.getInt("cash"), 7);
        EXPECT_EQ(s.getString("name"), "first");
    }
    // Reads through the original folder, which the bind mount showed under a second path.
    StoredSettings reread(data / "settings.db");
    EXPECT_EQ(reread.getInt("cash"), 7);
    EXPECT_EQ(reread.getString("name"), "first");
}

// Sets or clears the immutable attribute, which even root cannot write through.
bool setImmutable(const fs::path& file, bool on) {
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    // Reads the present flags first, so that the file's other attributes are kept when one bit
    // changes. If this fails, `ok` stops the write below.
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

TEST_F(StoredSettingsDurability, FileOpenedReadOnlyIsReopenedOnceWritable) {
    {
        StoredSettings s(file());
        s.setInt("cash", 100);
        ASSERT_TRUE(s.save());
    }
    if (!setImmutable(file(), true)) GTEST_SKIP() << "no immutable attribute here: " << std::strerror(errno);
    // Clears the attribute however the test ends; an immutable file cannot be deleted, so the
    // fixture could not remove its folder.
    struct Release {
        fs::path file;
        ~Release() { setImmutable(file, false); }
    } release{file()};
    {
        StoredSettings s(file());  // SQLite falls back to a read-only connection
        EXPECT_EQ(errors(), 1u) << "said when opened";
        EXPECT_TRUE(eng::Log::current().contains("settings: [settings.db] is read-only"));
        EXPECT_FALSE(s.canSave());
        EXPECT_EQ(s.getInt("cash"), 100);
        for (int save = 0; save < 3; ++save) {
            s.setInt("cash", 5);
            EXPECT_FALSE(s.save());
        }
        EXPECT_EQ(errors(), 1u) << "and not again at every save";

        ASSERT_TRUE(setImmutable(file(), false));
        // The caller does not reopen anything: this save on the same object gets through as soon
        // as the attribute is cleared.
        EXPECT_TRUE(s.save());
        EXPECT_EQ(errors(), 1u);
    }
    StoredSettings reread(file());
    EXPECT_EQ(reread.getInt("cash"), 5);
}

}  // namespace
