/*
 * Computes gradient noise by hashing the four corners of the grid cell around a point, taking a
 * slope from each hash and blending the four results. The hash table is built on the first call
 * from a fixed seed, so the same coordinates give the same value on every run.
 */
#include "game/gun/perlin_noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace rotline {

namespace {

// A fixed shuffle of 0..255 (a small xorshift over a fixed seed), doubled to skip wrapping.
const std::array<std::uint8_t, 512>& permutation() {
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
        std::uint32_t state = 0x9E3779B9u;
        for (int i = 255; i > 0; --i) {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            // Swapping whole entries keeps each of 0..255 present exactly once.
            std::swap(p[i], p[state % static_cast<std::uint32_t>(i + 1)]);
        }
        std::array<std::uint8_t, 512> doubled{};
        // The largest index used below is 255 + 255 + 1 = 511, which the doubled table just
        // covers.
        for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
        return doubled;
    }();
    return table;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with no slope at either end, so neighbouring cells join
// without a visible crease.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float perlinNoise(float x, float y) {
    const auto& p = permutation();
    float fx = std::floor(x), fy = std::floor(y);
    // Floor and mask together handle negatives: -0.25 floors to -1, which masks to 255, leaving a
    // fraction of 0.75. The pattern repeats every 256 units.
    int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
    x -= fx, y -= fy;
    float u = fade(x), v = fade(y);
    int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1], ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
    float n =
        mix(mix(gradient(aa, x, y), gradient(ba, x - 1, y), u), mix(gradient(ab, x, y - 1), gradient(bb, x - 1, y - 1), u), v);
    return (n + 1) / 2;
}

}  // namespace rotline
