#pragma once
#include <cstdint>

namespace eng::store {

// Name of the VFS every settings connection opens with: the default unix VFS with
// its xSync calls counted. Registered on first use.
const char* countingVfs();

// xSync calls made through that VFS since the process started.
std::uint64_t syncCount();

// Sees every change to a settings file before it reaches the disk, for crash
// simulation (power cuts) in tests and soaks. Returning false refuses the call with
// an I/O error, as a machine that has lost power would.
class FileWatch {
public:
    virtual ~FileWatch() = default;
    virtual bool write(const char* file, const void* data, int bytes, std::int64_t offset) = 0;
    virtual bool truncate(const char* file, std::int64_t size) = 0;
    virtual bool sync(const char* file) = 0;
    virtual bool remove(const char* file) = 0;
};

// One watch at a time, for the whole process; null stops watching.
void setFileWatch(FileWatch* watch);

}  // namespace eng::store
