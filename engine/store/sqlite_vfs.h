#pragma once
#include <cstdint>

namespace eng::store {

// Name of the VFS every settings connection opens with: the default unix VFS with
// its xSync calls counted. Registered on first use.
const char* countingVfs();

// xSync calls made through that VFS since the process started.
std::uint64_t syncCount();

}  // namespace eng::store
