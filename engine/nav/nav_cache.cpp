/*
 * Keeps navmesh bakes by key, in memory and, when a folder is set, on disk. find tries memory
 * first, then the file, and remembers what it loads; store fills both. One mutex guards the map
 * and the folder, and is held through the file work too.
 */
#include "engine/nav/nav_cache.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include <DetourNavMesh.h>

#include "engine/core/log.h"

namespace eng {

void NavCache::setFolder(std::filesystem::path folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
}

// Takes no lock itself: find and store call it with mutex_ held. Key 255 gives
// 00000000000000ff.nav.
std::filesystem::path NavCache::fileOf(std::uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.nav", static_cast<unsigned long long>(key));
    return folder_ / name;
}

std::optional<NavMeshData> NavCache::find(std::uint64_t key) {
    std::lock_guard lock(mutex_);
    if (auto it = memory_.find(key); it != memory_.end()) return it->second;
    if (folder_.empty()) return std::nullopt;
    std::ifstream in(fileOf(key), std::ios::binary);
    if (!in) return std::nullopt;
    auto data =
        std::make_shared<const std::vector<unsigned char>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto* header = reinterpret_cast<const dtMeshHeader*>(data->data());
    // The size test must come first, as the header fields may be read only once enough bytes are
    // there.
    if (data->size() < sizeof(dtMeshHeader) || header->magic != DT_NAVMESH_MAGIC || header->version != DT_NAVMESH_VERSION) {
        logWarn("nav: [" + fileOf(key).string() + "] is not a navmesh, baking again");
        return std::nullopt;
    }
    memory_[key] = data;
    return data;
}

void NavCache::store(std::uint64_t key, const NavMeshData& data) {
    std::lock_guard lock(mutex_);
    memory_[key] = data;
    // An empty bake is kept in memory only; as a file it would fail the header check in find.
    if (folder_.empty() || data->empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // Written aside and renamed, so a crash mid-write never leaves a torn file under the key.
    std::filesystem::path file = fileOf(key), part = file;
    part += ".part";
    {
        // The inner block closes the stream before the rename, so the file is complete when it
        // gets its final name.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
        if (!out) {
            logWarn("nav: [" + file.string() + "] could not be written, the bake stays in memory only");
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
}

}  // namespace eng
