#pragma once
// A power cut, simulated in the manner of SQLite's own crash tests: every write to a
// settings file is recorded with the bytes it replaced until the file is synced. At the
// cut every later change is refused; afterwards each write not yet synced is kept, lost
// or torn sector by sector, as a disk that lost power might leave it, and the shared
// memory index is gone.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/store/sqlite_vfs.h"

namespace testing_support {

class PowerCut : public eng::store::FileWatch {
public:
    // The cut falls on write number `cutAtWrite` (counted from 1).
    PowerCut(std::uint64_t seed, int cutAtWrite);
    ~PowerCut() override;

    bool write(const char* file, const void* data, int bytes, std::int64_t offset) override;
    bool truncate(const char* file, std::int64_t size) override;
    bool sync(const char* file) override;
    bool remove(const char* file) override;

    bool happened() const { return cut_; }
    // Once every connection is closed: leaves the files as the disk would after the cut.
    void settle();

private:
    struct Change {
        std::int64_t offset;
        std::string before;  // the bytes it replaced, up to the old end of the file
        std::int64_t sizeBefore;
        std::int64_t length;  // bytes written, or 0 for a truncate
    };
    void record(const std::string& file, std::int64_t offset, std::int64_t length);

    std::mt19937_64 rng_;
    int cutAt_;
    int writes_ = 0;
    bool cut_ = false;
    std::map<std::string, std::vector<Change>> unsynced_;
};

}  // namespace testing_support
