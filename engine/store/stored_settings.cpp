/*
 * Keeps a settings record in memory in front of an SQLite file. Setters change values_, which the
 * getters read, and note the same change in pending_; commit() writes pending_ out as the next
 * generation and empties it once that has succeeded. Opening chooses between the file and its
 * newest backup by condition and generation number, and adopt() lays unsaved changes over the
 * chosen one. While db_ is null there is no connection, and commit() tries to open one unless
 * another process holds the file. Nested Scope objects delay commits through scopeDepth_ and
 * saveInScope_.
 */
#include "engine/store/stored_settings.h"

#include "engine/core/log.h"
#include "engine/store/sqlite_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>

namespace eng {

namespace fs = std::filesystem;
using store::Status;

namespace {

fs::path withSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.string() + suffix); }

// FILE -> FILE.corrupt-<unix time>, its -wal and -shm alongside, so the damaged
// record can still be looked at. Returns the new name, or empty with the reason.
fs::path moveAside(const fs::path& file, std::string& problem) {
    const std::string stem = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    fs::path aside = stem;
    std::error_code ec;
    // The stamp counts whole seconds, so a second damaged file within the same one needs another
    // name: with settings.db.corrupt-1000 taken, settings.db.corrupt-1000.2 comes next.
    for (int n = 2; fs::exists(aside, ec); ++n) aside = stem + "." + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        problem = ec.message();
        return {};
    }
    // SQLite finds these two by name, so a -wal left behind would sit beside the new file at the
    // old path and could be taken for its log.
    for (const char* part : {"-wal", "-shm"}) {
        if (fs::exists(withSuffix(file, part), ec)) fs::rename(withSuffix(file, part), withSuffix(aside, part), ec);
    }
    store::syncFolder(file);
    return aside;
}

}  // namespace

StoredSettings::StoredSettings(fs::path file) : path_(std::move(file)), lock_(path_) {
    // Checked before anything opens for writing. db_ stays null on this path, which also makes
    // backup() and checkpoint() do nothing in the second copy.
    if (heldElsewhere()) {
        canSave_ = false;
        // The other copy's latest saves sit in its write-ahead log, which this read takes in.
        store::Opened current = store::openSettings(path_, store::Access::ReadOnly);
        if (current.status == Status::Ok) adopt(current.contents);
        logError(tag() + " is in use by another copy of the game, so this one saves nothing");
        return;
    }
    std::string problem;
    if (!connect(problem)) {
        // Let the game read what the file holds; every save retries the open.
        store::Opened asItIs = store::openSettings(path_, store::Access::AsItIs);
        if (asItIs.status == Status::Ok) adopt(asItIs.contents);
        logError(tag() + " cannot open (" + problem + "), changes stay in memory until a save can write");
        canSave_ = false;
        return;
    }
    // SQLite quietly falls back to reading a file it may not write.
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        logError(tag() + " is read-only, changes stay in memory until a save can write");
        canSave_ = false;
    }
    // A restored record is written back at once so the file is whole again.
    if (clearAll_) commit();
}

StoredSettings::~StoredSettings() = default;

// Opens the file for writing, recovering from damage. False only when the disk or
// folder refuses, which says nothing about the file, so nothing is moved.
bool StoredSettings::connect(std::string& problem) {
    std::error_code ec;
    // Has to be asked before the open, because a ReadWrite open creates a missing file and
    // recover() must know whether there was one to move aside.
    const bool existed = fs::exists(path_, ec);
    store::Opened file = store::openSettings(path_, store::Access::ReadWrite);
    switch (file.status) {
        case Status::Unreadable: problem = file.problem; return false;
        case Status::Corrupt: return recover("corrupt (" + file.problem + ")", existed, store::newestBackup(path_), problem);
        case Status::Empty:
            // An empty file is normal on a first run, but a backup beside it shows that a record
            // once existed, so this counts as a loss.
            if (store::anyBackup(path_)) {
                file.db.reset();
                return recover(existed ? "corrupt (empty)" : "missing", existed, store::newestBackup(path_), problem);
            }
            break;
        case Status::Ok:
            // A lost WAL leaves a whole but older record; a newer backup is better.
            if (auto backup = store::newestBackup(path_); backup && backup->contents.generation > file.contents.generation) {
                // A file at generation 7 with a backup at 9 gets here, while equal numbers keep
                // the file. The connection is closed first because recover() renames the file and
                // opens the path anew.
                file.db.reset();
                return recover("older than its backup (generation " + std::to_string(file.contents.generation) + " < " +
                                   std::to_string(backup->contents.generation) + ", its write-ahead log was lost)",
                               existed, backup, problem);
            }
            break;
    }
    if (!store::prepareForWrites(file.db.get(), problem)) return false;
    db_ = std::move(file.db);
    adopt(file.contents);
    return true;
}

bool StoredSettings::recover(const std::string& what, bool existed, const std::optional<store::Backup>& backup,
                             std::string& problem) {
    // Done before the steps that can fail: if the damaged file cannot be moved, the game still
    // reads the backup's values.
    adopt(backup ? backup->contents : store::Contents{});
    std::string line = tag() + " " + what;
    if (existed) {
        const fs::path aside = moveAside(path_, problem);
        if (aside.empty()) {
            problem = what + ", cannot move it aside: " + problem;
            return false;
        }
        line += ", moved aside as " + aside.filename().string();
    }
    line += backup ? ", restored the backup of " + backup->taken : ", no usable backup, starting from defaults";
    logError(line);

    store::Opened fresh = store::openSettings(path_, store::Access::ReadWrite);
    if (fresh.status != Status::Empty) {
        problem = fresh.problem;
        return false;
    }
    if (!store::prepareForWrites(fresh.db.get(), problem)) return false;
    db_ = std::move(fresh.db);
    // The next commit rewrites the whole record.
    clearAll_ = true;
    // values_ already holds the backup with unsaved changes on top, so copying it whole into
    // pending_ gives the next commit the full record to write.
    for (const auto& [key, value] : values_) pending_.insert_or_assign(key, value);
    return true;
}

// The file's record with the changes not yet saved laid over it.
void StoredSettings::adopt(const store::Contents& file) {
    // After deleteAll() the file's values must not come back, so pending_ alone counts. The same
    // works after a recovery, when pending_ carries the whole record. The generation still comes
    // from the file, so the next commit is numbered above it.
    values_ = clearAll_ ? store::Values{} : file.values;
    for (const auto& [key, change] : pending_) {
        if (change) values_.insert_or_assign(key, *change);
        else values_.erase(key);
    }
    generation_ = file.generation;
}

bool StoredSettings::hasKey(const std::string& key) const { return values_.contains(key); }

int StoredSettings::getInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* i = std::get_if<std::int64_t>(&it->second)) {
        const int read = static_cast<int>(std::clamp<std::int64_t>(*i, INT_MIN, INT_MAX));
        if (read != *i) warnOnce(key, std::to_string(*i) + ", beyond the whole-number range; read as " + std::to_string(read));
        return read;
    }
    if (const auto* d = std::get_if<double>(&it->second); d && std::isfinite(*d)) {
        // Clamped before rounding, because lround has no defined result beyond the range of long.
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        const int read = static_cast<int>(std::lround(std::clamp<double>(*d, INT_MIN, INT_MAX)));
        if (*d < INT_MIN || *d > INT_MAX)
            warnOnce(key, std::to_string(*d) + ", beyond the whole-number range; read as " + std::to_string(read));
        return read;
    }
    // What remains is text or a double that is not finite. setFloat() refuses NaN but lets
    // infinity through, so the game itself can store one.
    const auto* text = std::get_if<std::string>(&it->second);
    warnOnce(key, (text ? "the text \"" + text->substr(0, 32) + "\"" : std::string("an endless number")) +
                      ", not a whole number; read as " + std::to_string(fallback));
    return fallback;
}

// Said once per key: the game reads some keys every frame.
void StoredSettings::warnOnce(const std::string& key, const std::string& what) const {
    if (warned_.insert(key).second) logWarn(tag() + " key '" + key + "' holds " + what);
}

float StoredSettings::getFloat(const std::string& key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // No warning here, unlike getInt(). Whole numbers above 2^24 may lose their last digits:
    // 16777217 comes back as 16777216.
    if (const auto* i = std::get_if<std::int64_t>(&it->second)) return static_cast<float>(*i);
    if (const auto* d = std::get_if<double>(&it->second)) return static_cast<float>(*d);
    return fallback;
}

std::string StoredSettings::getString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : fallback;
}

// The pointer leads into values_, so it must not be kept across deleteKey(), deleteAll() or a
// save, which may reopen the file and replace the map.
const store::Value* StoredSettings::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::vector<std::string> StoredSettings::keysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    // Keys sharing a prefix stand together in the sorted map. For "a." among "a", "a.x", "a.y" and
    // "b", the walk starts at "a.x" and stops at "b".
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
        keys.push_back(it->first);
    return keys;
}

void StoredSettings::set(const std::string& key, store::Value value) {
    values_.insert_or_assign(key, value);
    pending_.insert_or_assign(key, std::move(value));
}

void StoredSettings::setInt(const std::string& key, int value) { set(key, std::int64_t{value}); }

void StoredSettings::setFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        logWarn(tag() + " refused NaN for key '" + key + "'");
        return;
    }
    set(key, double{value});
}

void StoredSettings::setString(const std::string& key, const std::string& value) { set(key, value); }

void StoredSettings::deleteKey(const std::string& key) {
    values_.erase(key);
    // The empty change stands for a deletion. Without it, adopt() would bring the key back from
    // the file on a later open.
    pending_.insert_or_assign(key, std::nullopt);
}

void StoredSettings::deleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

bool StoredSettings::save() {
    if (scopeDepth_ > 0) {
        saveInScope_ = true;
        return true;
    }
    return commit();
}

bool StoredSettings::commit() {
    if (pending_.empty() && !clearAll_) return true;
    // Its other holder would overwrite whatever this copy wrote.
    if (heldElsewhere()) return false;
    std::string problem;
    if (!db_ && !connect(problem)) return saveFailed(problem);
    if (!store::writeChanges(db_.get(), clearAll_, pending_, generation_ + 1, problem)) {
        // A connection that opened read-only stays so; the next save opens afresh.
        if (sqlite3_db_readonly(db_.get(), "main") == 1) db_.reset();
        return saveFailed(problem);
    }
    // Reached after a successful write, so a failure leaves the number, the changes and the
    // clearing flag as they were for the next save to try again.
    ++generation_;
    pending_.clear();
    clearAll_ = false;
    if (!canSave_) logInfo(tag() + " can be written again, changes saved");
    canSave_ = true;
    return true;
}

bool StoredSettings::saveFailed(const std::string& problem) {
    if (canSave_) logError(tag() + " save failed (" + problem + "), changes kept in memory");
    return false;
}

void StoredSettings::backup() {
    std::string problem;
    // Without a connection the failure to open was already logged.
    if (db_ && !store::writeBackup(db_.get(), path_, problem)) logError(tag() + " backup failed (" + problem + ")");
}

void StoredSettings::checkpoint() {
    std::string problem;
    if (db_ && !store::checkpoint(db_.get(), problem)) logError(tag() + " checkpoint failed (" + problem + ")");
}

const fs::path& StoredSettings::path() const { return path_; }

std::uint64_t StoredSettings::syncCount() { return store::syncCount(); }

std::string StoredSettings::tag() const { return "settings: [" + path_.filename().string() + "]"; }

StoredSettings::Scope::Scope(StoredSettings& settings) : settings_(settings) { ++settings_.scopeDepth_; }

StoredSettings::Scope::~Scope() {
    // With two nested scopes and a save() in the inner one, its end takes the depth from 2 to 1
    // and returns; the outer end reaches 0 and commits. If no save() was called, nothing is
    // written.
    if (--settings_.scopeDepth_ > 0 || !settings_.saveInScope_) return;
    settings_.saveInScope_ = false;
    settings_.commit();
}

}  // namespace eng
