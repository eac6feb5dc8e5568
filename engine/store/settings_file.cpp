/*
 * Keeps typed values in one SQLite file, with a checksum on each row, and refuses the whole file
 * when a row does not match. openSettings opens a connection and has verify fill the contents;
 * prepareForWrites must then run before writeChanges, which needs both tables. writeBackup copies
 * a connection's state to a temporary file, reads that back through openSettings and renames it
 * into place, where newestBackup looks for it. No function here takes the FileLock, so holding one
 * around writes is up to the caller.
 */
#include "engine/store/settings_file.h"

#include "engine/store/sqlite_vfs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <set>
#include <type_traits>
#include <utility>

namespace eng::store {

namespace {

// Newest first.
const char* const kBackups[] = {".backup", ".backup.1"};

struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Null when the SQL does not compile; the reason is then in sqlite3_errmsg(db). Only the first
// statement of `sql` is compiled, so each call takes one.
Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return Statement(stmt);
}

// Steps a statement to its end, skipping any rows, and resets it for reuse.
bool finish(sqlite3_stmt* stmt) {
    // The result is taken from the step, before the reset, so an error cannot be mistaken for the
    // end of the rows. Bindings survive a reset.
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

// For fixed SQL only; anything carrying data is bound.
bool run(sqlite3* db, const char* sql) {
    Statement stmt = prepare(db, sql);
    return stmt && finish(stmt.get());
}

std::string text(sqlite3_stmt* stmt, int column) {
    // The text call comes before the byte count because it may convert the column, and the count
    // must be that of the converted text. Using the count keeps zero bytes inside a value; NULL
    // becomes an empty string.
    const auto* bytes = sqlite3_column_text(stmt, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), sqlite3_column_bytes(stmt, column)) : "";
}

// The stored type picks the alternative, so an integer 1 and a real 1.0 stay different values.
// NULL and blobs give nullopt, which verify treats as an odd row.
std::optional<Value> columnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt, column)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt, column));
        case SQLITE_TEXT: return Value(text(stmt, column));
        default: return std::nullopt;
    }
}

void bindText(sqlite3_stmt* stmt, int index, const std::string& value) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the string must stay
    // alive and unchanged until the statement has been stepped.
    sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
}

void bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>) sqlite3_bind_int64(stmt, index, v);
            else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(stmt, index, v);
            else bindText(stmt, index, v);
        },
        value);
}

// Damage and odd schemas say the file is bad; the rest (I/O, full disk, read-only
// folder, memory) says nothing about the file and must not get it moved aside.
Status failureOf(int rc) {
    // The low byte is the primary code; extended codes add detail above it. SQLITE_IOERR_READ is
    // 266, and 266 & 0xff is 10, SQLITE_IOERR, which gives Unreadable.
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_ERROR:  // "no such table/column" while reading: an odd schema
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH: return Status::Corrupt;
        default: return Status::Unreadable;
    }
}

// Reads the connection's latest error, so call it before any other use of `db` replaces that.
Status failure(sqlite3* db, std::string& problem) {
    problem = sqlite3_errmsg(db);
    return failureOf(sqlite3_errcode(db));
}

// Collects the first column of every row. An empty set is a valid answer, which verify reads as a
// database without tables, so failure is reported through `ok` instead.
std::set<std::string> names(sqlite3* db, const char* sql, bool& ok) {
    std::set<std::string> found;
    Statement stmt = prepare(db, sql);
    if (!stmt) return ok = false, found;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) found.insert(text(stmt.get(), 0));
    ok = rc == SQLITE_DONE;
    return found;
}

// Goes from the whole file to its parts: page integrity, schema, generation, then every row.
// `contents` is filled along the way and may hold the rows before a bad one, so use it only when
// the result is Ok.
Status verify(sqlite3* db, Contents& contents, std::string& problem) {
    {
        Statement check = prepare(db, "PRAGMA integrity_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return failure(db, problem);
        if (std::string first = text(check.get(), 0); first != "ok") {
            // SQLite puts a line break after the database name; a log entry is one line.
            std::replace(first.begin(), first.end(), '\n', ' ');
            problem = "integrity check: " + first;
            return Status::Corrupt;
        }
    }
    bool ok = true;
    const auto tables = names(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", ok);
    if (!ok) return failure(db, problem);
    if (tables.empty()) return Status::Empty;
    if (!tables.contains("settings")) {
        problem = "no settings table";
        return Status::Corrupt;
    }
    // pk is a column's place in the primary key counting from 1, or 0 outside it, so the table
    // made by prepareForWrites yields "key:1", "value:0" and "checksum:0". Further columns are
    // accepted.
    const auto columns = names(db, "SELECT name || ':' || pk FROM pragma_table_info('settings')", ok);
    if (!ok) return failure(db, problem);
    if (!columns.contains("key:1") || !columns.contains("value:0") || !columns.contains("checksum:0")) {
        problem = "odd settings table";
        return Status::Corrupt;
    }

    // Files written before the table existed count as generation 0.
    if (tables.contains("meta")) {
        Statement gen = prepare(db, "SELECT value, checksum FROM meta WHERE name = 'generation'");
        if (!gen) return failure(db, problem);
        int rc = sqlite3_step(gen.get());
        if (rc == SQLITE_ROW) {
            // Types first: reading a column as another type converts it.
            const bool integers =
                sqlite3_column_type(gen.get(), 0) == SQLITE_INTEGER && sqlite3_column_type(gen.get(), 1) == SQLITE_INTEGER;
            const Value value = static_cast<std::int64_t>(sqlite3_column_int64(gen.get(), 0));
            // The sum covers the name "generation" as well as the number, so a sum copied from a
            // settings row with another key does not fit.
            if (!integers || sqlite3_column_int64(gen.get(), 1) != checksum("generation", value)) {
                problem = "checksum mismatch in the save generation";
                return Status::Corrupt;
            }
            // When meta has no generation row the step ends with SQLITE_DONE, and the generation
            // stays 0.
            contents.generation = std::get<std::int64_t>(value);
        } else if (rc != SQLITE_DONE) {
            return failure(db, problem);
        }
    }

    Statement rows = prepare(db, "SELECT key, value, checksum FROM settings");
    if (!rows) return failure(db, problem);
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        // The type is taken before text() reads the column, since that call can convert a key of
        // another type.
        const bool textKey = sqlite3_column_type(rows.get(), 0) == SQLITE_TEXT;
        const std::string key = text(rows.get(), 0);
        const std::optional<Value> value = columnValue(rows.get(), 1);
        if (!textKey || !value) {
            problem = "odd row '" + key + "'";
            return Status::Corrupt;
        }
        // The sum is recomputed from the value as read, type included, so a value whose storage
        // class changed fails even if it looks the same.
        if (sqlite3_column_type(rows.get(), 2) != SQLITE_INTEGER ||
            sqlite3_column_int64(rows.get(), 2) != checksum(key, *value)) {
            problem = "checksum mismatch in key '" + key + "'";
            return Status::Corrupt;
        }
        contents.values.emplace(key, *value);
    }
    // The loop also ends on an error; without this test, a read that broke off halfway would pass
    // as a shorter but valid file.
    if (rc != SQLITE_DONE) return failure(db, problem);
    return Status::Ok;
}

// immutable=1 reads without locks or the -shm file, which a read-only folder lacks.
std::string immutableUri(const std::filesystem::path& file) {
    std::error_code ec;
    std::string uri = "file:";
    // In a URI these three characters have meanings of their own, so they are written as hex:
    // /a/50%#1.db becomes file:/a/50%25%231.db?immutable=1. An unescaped "?" would end the path
    // early.
    for (char c : std::filesystem::absolute(file, ec).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Null on failure, with the message in `problem` and the code in `rc`; the code is passed out
// because the handle it came from is closed on return. SQLite reads the file lazily, so a file
// that is not a database can open here and fail only in verify.
Database openDatabase(const std::string& name, int flags, std::string& problem, int& rc) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(name.c_str(), &raw, flags, countingVfs());
    Database db(raw);  // a handle comes back even on failure, and must be closed
    // A backup reading the file, or a test's reader, holds a lock for moments only.
    if (rc == SQLITE_OK) sqlite3_busy_timeout(raw, 2000);
    if (rc == SQLITE_OK) return db;
    // There is no handle to ask when SQLite could not allocate one, so the text then comes from
    // the code.
    problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return nullptr;
}

// Both the copy and its check go through SQLite, so a backup is only ever taken
// from a state that verified clean.
bool copyVerified(sqlite3* from, const std::filesystem::path& to, std::string& problem) {
    {
        // This block closes the destination before the copy is opened again for checking, so the
        // check reads what reached the file and not this connection's state.
        int rc = SQLITE_OK;
        Database dest = openDatabase(to.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, problem, rc);
        if (!dest) return false;
        sqlite3_backup* copy = sqlite3_backup_init(dest.get(), "main", from, "main");
        if (!copy) {
            problem = sqlite3_errmsg(dest.get());
            return false;
        }
        // -1 copies all remaining pages in one step, so SQLITE_DONE is the one result that means a
        // full copy.
        rc = sqlite3_backup_step(copy, -1);
        // Finishing comes before the test because it frees the copy object and ends its use of
        // both connections, whatever the step returned.
        sqlite3_backup_finish(copy);
        if (rc != SQLITE_DONE) {
            problem = sqlite3_errstr(rc);
            return false;
        }
        // The copied header says WAL; a backup should be one self-contained file.
        if (!run(dest.get(), "PRAGMA journal_mode = DELETE")) {
            problem = sqlite3_errmsg(dest.get());
            return false;
        }
    }
    Opened copy = openSettings(to, Access::ReadOnly);
    // An empty database counts as a failure here too. verify gives no problem text for it, hence
    // "no tables".
    if (copy.status != Status::Ok) {
        problem = "the copy failed verification: " + (copy.problem.empty() ? std::string("no tables") : copy.problem);
        return false;
    }
    return true;
}

// Appends to the full name instead of replacing the extension: s.db with ".backup" gives
// s.db.backup.
std::filesystem::path sibling(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// A journal left by a crash would be played back into the next file of that name.
void removeWithJournal(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    std::filesystem::remove(sibling(file, "-journal"), ec);
}

// Renaming a file leaves its write time alone, so a backup keeps its time when it is rotated to
// the older name.
std::string takenAt(const std::filesystem::path& file) {
    std::error_code ec;
    const auto when = std::filesystem::last_write_time(file, ec);
    if (ec) return "an unknown time";
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(when));
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace

// These sums are stored in files, so a change to the order, the tags or the constants makes every
// existing file fail verification.
std::int64_t checksum(std::string_view key, const Value& value) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](unsigned char byte) { hash = (hash ^ byte) * 1099511628211ull; };
    auto mixBytes = [&](std::string_view bytes) {
        for (char c : bytes) mix(static_cast<unsigned char>(c));
    };
    auto mixWord = [&](std::uint64_t word) {
        // Shifting takes the low byte first on any machine: 258 is mixed as 2, 1 and six zeros.
        for (int i = 0; i < 8; ++i) mix(static_cast<unsigned char>(word >> (8 * i)));
    };
    mixBytes(key);
    // The zero byte marks where the key ends. Without it, key "a" with text "tb" and key "at" with
    // text "b" would both mix "attb" and share a sum.
    mix(0);
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                // The tag separates values with equal bytes: integer 0 and real 0.0 are both eight
                // zero bytes.
                mix('i');
                mixWord(static_cast<std::uint64_t>(v));
            } else if constexpr (std::is_same_v<T, double>) {
                mix('r');
                mixWord(std::bit_cast<std::uint64_t>(v));
            } else {
                mix('t');
                mixBytes(v);
            }
        },
        value);
    return static_cast<std::int64_t>(hash);
}

// The v2 call accepts a connection that still has open statements and puts off the real close
// until they are finalized.
void CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

// A missing file is created under ReadWrite and comes back Empty; under ReadOnly it cannot be
// opened and comes back Unreadable.
Opened openSettings(const std::filesystem::path& file, Access access) {
    Opened out;
    std::string name = file.string();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (access == Access::ReadOnly) flags = SQLITE_OPEN_READONLY;
    if (access == Access::AsItIs) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = immutableUri(file);
    }
    int rc = SQLITE_OK;
    out.db = openDatabase(name, flags, out.problem, rc);
    if (!out.db) {
        // With no handle left to ask, the status comes from the code that openDatabase passed out.
        out.status = failureOf(rc);
        return out;
    }
    out.status = verify(out.db.get(), out.contents, out.problem);
    // A connection to a file that failed is closed here, so the caller gets a null db and holds
    // nothing open on it.
    if (out.status != Status::Ok && out.status != Status::Empty) out.db.reset();
    return out;
}

// The synchronous and checkpoint settings belong to the connection, not the file, so this has to
// run again after every open. The value column has no declared type on purpose of storage: SQLite
// then keeps each value's own class, which the checksum depends on.
bool prepareForWrites(sqlite3* db, std::string& problem) {
    Statement mode = prepare(db, "PRAGMA journal_mode = WAL");
    if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) {
        problem = sqlite3_errmsg(db);
        return false;
    }
    // SQLite can answer a refused change with the mode still in force instead of an error, so the
    // returned name is what counts.
    if (std::string now = text(mode.get(), 0); now != "wal") {
        problem = "journal mode stays " + now;
        return false;
    }
    mode.reset();
    for (const char* sql : {
             "PRAGMA synchronous = FULL",
             "PRAGMA wal_autocheckpoint = 0",
             "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value, checksum INTEGER NOT NULL)",
             "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, "
             "checksum INTEGER NOT NULL)",
         }) {
        if (!run(db, sql)) {
            problem = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

bool writeChanges(sqlite3* db, bool clearAll, const Changes& changes, std::int64_t generation, std::string& problem) {
    // The message is copied first because the rollback would replace it. Some errors, such as a
    // full disk, can end the transaction by themselves, and a failed BEGIN starts none, so the
    // rollback runs only when one is open.
    auto fail = [&] {
        problem = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) run(db, "ROLLBACK");
        return false;
    };
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the changes.
    if (!run(db, "BEGIN IMMEDIATE")) return fail();
    // Clearing comes before the changes, so after a clear the table holds just the values set in
    // this call. The meta table is not touched.
    if (clearAll && !run(db, "DELETE FROM settings")) return fail();

    Statement put = prepare(db, "INSERT OR REPLACE INTO settings(key, value, checksum) VALUES(?1, ?2, ?3)");
    Statement drop = prepare(db, "DELETE FROM settings WHERE key = ?1");
    Statement gen = prepare(db, "INSERT OR REPLACE INTO meta(name, value, checksum) VALUES('generation', ?1, ?2)");
    if (!put || !drop || !gen) return fail();
    for (const auto& [key, value] : changes) {
        // A change without a value uses the delete, which also succeeds when the key is not there.
        sqlite3_stmt* stmt = value ? put.get() : drop.get();
        bindText(stmt, 1, key);
        if (value) {
            bindValue(stmt, 2, *value);
            sqlite3_bind_int64(stmt, 3, checksum(key, *value));
        }
        // finish() resets the statement, which it needs before the next change can be bound to it.
        if (!finish(stmt)) return fail();
    }
    // The generation is stored in the same transaction, so a save that fails or is cut off leaves
    // the old values with their old number.
    sqlite3_bind_int64(gen.get(), 1, generation);
    sqlite3_bind_int64(gen.get(), 2, checksum("generation", Value(generation)));
    if (!finish(gen.get())) return fail();
    if (!run(db, "COMMIT")) return fail();
    return true;
}

bool writeBackup(sqlite3* from, const std::filesystem::path& file, std::string& problem) {
    const auto temp = sibling(file, ".backup.tmp");
    // Leftovers of an interrupted backup go first, since the copy is opened with create and would
    // otherwise start from an old file.
    removeWithJournal(temp);
    if (!copyVerified(from, temp, problem)) {
        removeWithJournal(temp);
        return false;
    }
    std::error_code ec;
    const auto newest = sibling(file, kBackups[0]);
    // The newest moves to .backup.1, replacing what was there, and the copy then takes its name. A
    // crash between the two renames leaves no .backup but a good .backup.1, which newestBackup
    // finds; the next run then skips this move and keeps it.
    if (std::filesystem::exists(newest, ec)) std::filesystem::rename(newest, sibling(file, kBackups[1]), ec);
    if (!ec) std::filesystem::rename(temp, newest, ec);
    if (ec) {
        problem = ec.message();
        removeWithJournal(temp);
        return false;
    }
    syncFolder(file);
    return true;
}

std::optional<Backup> newestBackup(const std::filesystem::path& file) {
    for (const char* suffix : kBackups) {
        const auto candidate = sibling(file, suffix);
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) continue;
        Opened opened = openSettings(candidate, Access::ReadOnly);
        // Only Ok is accepted, so an empty database is passed over like a damaged one.
        if (opened.status == Status::Ok) return Backup{std::move(opened.contents), takenAt(candidate)};
    }
    return std::nullopt;
}

// Tests for the files without opening them, so it can be true while newestBackup finds none that
// verifies.
bool anyBackup(const std::filesystem::path& file) {
    std::error_code ec;
    return std::ranges::any_of(kBackups, [&](const char* suffix) { return std::filesystem::exists(sibling(file, suffix), ec); });
}

FileLock::FileLock(const std::filesystem::path& file) {
    // O_CLOEXEC keeps a program started by this process from inheriting the descriptor, which
    // would hold the lock after the game is gone.
    fd_ = ::open(sibling(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    // LOCK_NB returns at once instead of waiting for the other holder.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    // errno is read before close, which may overwrite it.
    state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

FileLock::~FileLock() {
    // Closing the descriptor releases the lock; the .lock file itself stays on disk.
    if (fd_ >= 0) ::close(fd_);
}

void syncFolder(const std::filesystem::path& file) {
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Copies the write-ahead log into the database file and cuts the log to zero length.
// prepareForWrites turns automatic checkpoints off, so during a session the log keeps growing
// until this is called.
bool checkpoint(sqlite3* db, std::string& problem) {
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) return true;
    problem = sqlite3_errmsg(db);
    return false;
}

}  // namespace eng::store
