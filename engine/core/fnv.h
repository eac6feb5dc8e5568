#pragma once
// FNV-1a over bytes: a hash fixed by its definition, not by the standard library, so what
// it names (a sound's seed, a file kept between runs) is the same in every build.
#include <cstddef>
#include <cstdint>

namespace eng {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;

// `hash` carries on from earlier bytes, for data hashed in parts.
inline std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t hash = kFnvOffset) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

}  // namespace eng
