#pragma once
// A fresh folder per test and a way to look at the file with SQLite alone.
#include "engine/core/log.h"
#include "engine/store/stored_settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace store_test {

namespace fs = std::filesystem;

// The record the kill and power-cut loops save: kKeys keys, all set to one number per save.
constexpr int kKeys = 32;
inline std::string key(int i) { return "k" + std::to_string(i); }
inline void setRecord(eng::StoredSettings& s, int n) {
    for (int i = 0; i < kKeys; ++i) s.setInt(key(i), n);
}
// Every key holds `n`: the record is whole, not torn between two saves.
inline bool recordIs(const eng::StoredSettings& s, int n) {
    for (int i = 0; i < kKeys; ++i)
        if (s.getInt(key(i)) != n) return false;
    return true;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "store-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        eng::Log::current().clear();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path file() const { return dir_ / "settings.db"; }
    static std::size_t errors() { return eng::Log::current().count(eng::LogLevel::Error); }

    // Files the recovery moved aside, named settings.db.corrupt-<unix time>.
    std::vector<fs::path> movedAside() const {
        static const std::regex name(R"(settings\.db\.corrupt-[0-9]+)");
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
        return found;
    }

    fs::path dir_;
};

// Every row of a query, each column as text, read with SQLite's default VFS.
inline std::vector<std::vector<std::string>> rows(const fs::path& file, const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            auto& row = out.emplace_back();
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = sqlite3_column_text(stmt, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

}  // namespace store_test
