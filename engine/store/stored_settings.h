#pragma once
// The engine's stored settings: a key/value record in an SQLite file beside the
// game. The in-memory map is what the game reads; save() writes it, durably, in one
// transaction. A damaged file is moved aside and the last good backup taken instead.
#include "engine/store/settings_file.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class StoredSettings {
public:
    explicit StoredSettings(std::filesystem::path file);  // opens or creates; never throws; recovers
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    bool hasKey(const std::string& key) const;
    // An int read as float and back converts (rounding to nearest); text never
    // converts to or from a number, so those give the fallback. A value that is no
    // whole number or lies beyond int's range is read as the fallback or clamped,
    // with one warning line per key.
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    // The value as stored, whatever its type, or null: for readers that check types themselves.
    const store::Value* find(std::string_view key) const;
    // Every key that begins with `prefix`, in key order.
    std::vector<std::string> keysWithPrefix(std::string_view prefix) const;

    void setInt(const std::string& key, int value);      // in memory until save()
    void setFloat(const std::string& key, float value);  // NaN is refused: SQLite would store NULL
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Commits every pending change in one transaction, durable when it returns.
    // False and one error line on failure; the changes stay pending for the next save.
    // While the file is known not to take writes (said once when opened), a failed
    // save adds no line.
    bool save();
    // False while saves cannot reach the file: a read-only file or folder, or another
    // copy of the game holding it. The player should be told progress is not kept.
    bool canSave() const { return canSave_; }
    // Another process has this file open through StoredSettings; nothing is saved.
    bool heldElsewhere() const { return lock_.state() == store::FileLock::State::HeldElsewhere; }

    // RAII: save() calls inside a scope are folded into one commit at the scope's
    // end (nesting allowed). Inside, save() returns true; a failure at the end is logged.
    class Scope;

    void backup();      // rotating backup, for safe moments such as scene loads
    void checkpoint();  // WAL checkpoint (TRUNCATE), also only at scene loads
    const std::filesystem::path& path() const;
    static std::uint64_t syncCount();  // fsyncs issued through our VFS since process start

private:
    bool connect(std::string& problem);
    bool recover(const std::string& what, bool existed, const std::optional<store::Backup>& backup, std::string& problem);
    void adopt(const store::Contents& file);
    void set(const std::string& key, store::Value value);
    bool commit();
    bool saveFailed(const std::string& problem);
    void warnOnce(const std::string& key, const std::string& what) const;
    std::string tag() const;

    std::filesystem::path path_;
    store::Database db_;  // null while the file cannot be opened for writing
    store::Values values_;
    store::Changes pending_;
    bool clearAll_ = false;
    std::int64_t generation_ = 0;
    int scopeDepth_ = 0;
    bool saveInScope_ = false;
    bool canSave_ = true;
    store::FileLock lock_;
    mutable std::set<std::string, std::less<>> warned_;
};

class StoredSettings::Scope {
public:
    explicit Scope(StoredSettings& settings);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    StoredSettings& settings_;
};

}  // namespace eng
