#include "support/power_cut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace testing_support {

namespace {

constexpr std::int64_t kSector = 512;

std::int64_t sizeOf(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_size : 0;
}

std::string readAt(const std::string& file, std::int64_t offset, std::int64_t length) {
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)), '\0');
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return {};
    const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), offset);
    ::close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

void writeAt(const std::string& file, std::int64_t offset, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY);
    if (fd < 0) return;
    (void)!::pwrite(fd, bytes.data(), bytes.size(), offset);
    ::close(fd);
}

void resize(const std::string& file, std::int64_t size) { (void)!::truncate(file.c_str(), size); }

}  // namespace

PowerCut::PowerCut(std::uint64_t seed, int cutAtWrite) : rng_(seed), cutAt_(cutAtWrite) { eng::store::setFileWatch(this); }

PowerCut::~PowerCut() { eng::store::setFileWatch(nullptr); }

void PowerCut::record(const std::string& file, std::int64_t offset, std::int64_t length) {
    // A truncate replaces everything from its new end to the old one.
    const std::int64_t size = sizeOf(file);
    const std::int64_t replaced = length > 0 ? std::min(offset + length, size) - offset : size - offset;
    unsynced_[file].push_back({offset, readAt(file, offset, replaced), size, length});
}

bool PowerCut::write(const char* file, const void*, int bytes, std::int64_t offset) {
    if (cut_ || ++writes_ >= cutAt_) {
        cut_ = true;
        return false;
    }
    record(file, offset, bytes);
    return true;
}

bool PowerCut::truncate(const char* file, std::int64_t size) {
    if (cut_) return false;
    record(file, size, 0);
    return true;
}

bool PowerCut::sync(const char* file) {
    if (cut_) return false;
    unsynced_.erase(file);
    return true;
}

// A deleted file is gone at once: SQLite's settings never delete what they still need.
bool PowerCut::remove(const char*) { return !cut_; }

void PowerCut::settle() {
    std::uniform_int_distribution<int> fate(0, 2);
    for (auto& [file, changes] : unsynced_) {
        // Undone newest first, so each change's "before" is what the disk held then.
        for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
            const Change& c = *it;
            const int f = fate(rng_);
            if (f == 0) continue;  // reached the disk after all
            if (c.length == 0 || f == 1) {
                writeAt(file, c.offset, c.before);
                resize(file, c.sizeBefore);
                continue;
            }
            // Torn: some sectors of the write reached the disk, others kept the old bytes.
            std::bernoulli_distribution lost(0.5);
            for (std::int64_t at = 0; at < c.length; at += kSector) {
                if (!lost(rng_)) continue;
                const std::int64_t n = std::min(kSector, c.length - at);
                std::string old = at < static_cast<std::int64_t>(c.before.size()) ? c.before.substr(at, n) : std::string();
                old.resize(static_cast<std::size_t>(n), '\0');  // beyond the old end: unwritten sectors read as zeros
                writeAt(file, c.offset + at, old);
            }
        }
    }
    unsynced_.clear();
}

}  // namespace testing_support
