#pragma once
// Baked navmeshes by the hash of what they were baked from, in memory and, when a
// folder is set, on disk, so the second load of a level costs only a read.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "engine/nav/nav_bake.h"

namespace eng {

class NavCache {
public:
    void setFolder(std::filesystem::path folder);
    std::optional<NavMeshData> find(std::uint64_t key);
    void store(std::uint64_t key, const NavMeshData& data);

private:
    std::filesystem::path fileOf(std::uint64_t key) const;

    std::mutex mutex_;
    std::filesystem::path folder_;
    std::map<std::uint64_t, NavMeshData> memory_;
};

}  // namespace eng
