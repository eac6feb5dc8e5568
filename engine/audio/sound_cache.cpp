/*
 * Stores synthesised sounds as files, so a later run can read them instead of making them again.
 * soundKey() hashes the synthesis version, name and recipe into the key that names the file, so a
 * changed recipe leads to a different file. Reading returns null for a missing or unfit file, and
 * writing goes through a temporary one. An empty folder path turns both off.
 */
#include "engine/audio/sound_cache.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/core/fnv.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// Raise when the synthesis changes what a recipe sounds like, so old files are not read.
constexpr std::uint32_t kSynthesisVersion = 1;
constexpr char kMagic[8] = {'R', 'L', 'S', 'O', 'U', 'N', 'D', '1'};

// Written and read as raw bytes, 32 in all without padding, so a changed layout needs a new magic
// or version.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t sampleRate;
    std::uint64_t samples;
    std::uint64_t checksum;  // of the samples' bytes
};

std::filesystem::path fileOf(const std::filesystem::path& folder, std::uint64_t key) {
    char name[32];
    // Sixteen padded hex digits: key 255 gives 00000000000000ff.pcm.
    std::snprintf(name, sizeof name, "%016llx.pcm", static_cast<unsigned long long>(key));
    return folder / name;
}
}  // namespace

std::filesystem::path soundCacheDir() {
    const SoundCacheFolder* folder = World::exists() ? World::current().findService<SoundCacheFolder>() : nullptr;
    return folder ? folder->dir : std::filesystem::path();
}

std::uint64_t soundKey(const std::string& name, const std::string& recipeText) {
    std::uint64_t hash = fnv1a(&kSynthesisVersion, sizeof kSynthesisVersion);
    hash = fnv1a(name.data(), name.size(), hash);
    // The newline keeps name and recipe apart: "ab" with "c" must not hash like "a" with "bc".
    hash = fnv1a("\n", 1, hash);
    return fnv1a(recipeText.data(), recipeText.size(), hash);
}

std::shared_ptr<const SoundClip> readCachedSound(const std::filesystem::path& folder, std::uint64_t key,
                                                 const std::string& name) {
    if (folder.empty()) return nullptr;
    std::ifstream in(fileOf(folder, key), std::ios::binary);
    Header header{};
    if (!in || !in.read(reinterpret_cast<char*>(&header), sizeof header)) return nullptr;
    constexpr std::uint64_t kLongest = 30ull * 192000;  // a recipe is at most 30 s long
    // The checksum covers only the samples, so the header is checked by itself before its count
    // sizes the buffer. The limit is 5,760,000 samples, about 23 MB.
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kSynthesisVersion ||
        header.samples > kLongest || header.sampleRate == 0)
        return nullptr;
    auto clip = std::make_shared<SoundClip>();
    clip->name = name;
    clip->sampleRate = static_cast<int>(header.sampleRate);
    clip->samples.resize(header.samples);
    const auto bytes = static_cast<std::streamsize>(header.samples * sizeof(float));
    // A file cut short and one with altered samples both end here.
    if (!in.read(reinterpret_cast<char*>(clip->samples.data()), bytes) ||
        fnv1a(clip->samples.data(), static_cast<std::size_t>(bytes)) != header.checksum) {
        logWarn("audio: [" + fileOf(folder, key).string() + "] is damaged, making the sound again");
        return nullptr;
    }
    return clip;
}

void writeCachedSound(const std::filesystem::path& folder, std::uint64_t key, const SoundClip& clip) {
    if (folder.empty()) return;
    std::error_code ec;
    // A failure here isn't thrown; it shows when the file below can't be opened.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = fileOf(folder, key);
    std::filesystem::path part = file;
    part += ".part";
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kSynthesisVersion;
    header.sampleRate = static_cast<std::uint32_t>(clip.sampleRate);
    header.samples = clip.samples.size();
    header.checksum = fnv1a(clip.samples.data(), clip.samples.size() * sizeof(float));
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(clip.samples.data()),
                  static_cast<std::streamsize>(clip.samples.size() * sizeof(float)));
        if (!out) {
            logWarn("audio: [" + file.string() + "] could not be written, the sound is made again next run");
            std::filesystem::remove(part, ec);
            return;
        }
    }
    // The stream was closed at the end of the block, so its buffer is flushed before the file gets
    // the name readers look for.
    std::filesystem::rename(part, file, ec);
}

}  // namespace eng
