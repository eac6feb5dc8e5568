#pragma once
// One settings database file: opening, verifying, writing and copying it. The
// policy (what to do with a damaged file, when to write) is StoredSettings'.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace eng::store {

// One value per SQLite storage class we keep: INTEGER, REAL, TEXT.
using Value = std::variant<std::int64_t, double, std::string>;
using Values = std::map<std::string, Value, std::less<>>;
// A key set to a value, or deleted (nullopt).
using Changes = std::map<std::string, std::optional<Value>, std::less<>>;

// FNV-1a 64 over the key bytes, a 0 byte, a type tag ('i', 'r' or 't'), then the
// value: integers and reals (IEEE-754 bits) as 8 little-endian bytes, text as its
// bytes. Stored bit for bit as a signed INTEGER. The save generation in table meta
// uses the same sum with key "generation".
std::int64_t checksum(std::string_view key, const Value& value);

struct CloseDatabase {
    void operator()(sqlite3* db) const;
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

enum class Status {
    Ok,          // verified settings file
    Empty,       // a database with no tables yet: new or zero-length
    Corrupt,     // not a database, damaged, odd schema or a failed checksum
    Unreadable,  // the disk or folder refused; the file itself may be fine
};

struct Contents {
    Values values;
    std::int64_t generation = 0;  // bumped by every save
};

struct Opened {
    Status status = Status::Unreadable;
    Database db;  // open for Ok and Empty
    Contents contents;
    std::string problem;  // why, for Corrupt and Unreadable
};

enum class Access {
    ReadWrite,  // the live file; created when missing
    ReadOnly,   // a backup
    AsItIs,     // the live file in a folder we cannot write (no locks, WAL unread)
};

// Opens through the counting VFS and verifies: integrity check, schema, every checksum.
Opened openSettings(const std::filesystem::path& file, Access access);

// WAL, synchronous=FULL and no automatic checkpoints (those happen at scene loads),
// then the tables if missing.
bool prepareForWrites(sqlite3* db, std::string& problem);

// One BEGIN IMMEDIATE ... COMMIT: optionally clears the table, applies changes and
// stores the new generation.
bool writeChanges(sqlite3* db, bool clearAll, const Changes& changes, std::int64_t generation, std::string& problem);

// Backups sit beside the file as FILE.backup (newest) and FILE.backup.1 (the one
// before). writeBackup copies the committed state with the online backup API into
// FILE.backup.tmp, verifies the copy, then rotates it in by renames.
bool writeBackup(sqlite3* from, const std::filesystem::path& file, std::string& problem);

struct Backup {
    Contents contents;
    std::string taken;  // "2025-12-23 01:04:00 UTC"
};
// The newest backup that verifies; a damaged one is passed over for the older.
std::optional<Backup> newestBackup(const std::filesystem::path& file);
bool anyBackup(const std::filesystem::path& file);

// An exclusive advisory lock on FILE.lock, held while the object lives, so two copies
// of the game never write one file in turn. The lock dies with the process.
class FileLock {
public:
    enum class State { Held, HeldElsewhere, Unavailable };  // unavailable: the folder refuses
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

// fsyncs the file's folder, so renames in it survive a power cut.
void syncFolder(const std::filesystem::path& file);

bool checkpoint(sqlite3* db, std::string& problem);

}  // namespace eng::store
