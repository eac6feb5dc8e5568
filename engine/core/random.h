#pragma once
#include <cmath>
#include <cstdint>
#include <random>

namespace eng {

// The world's seeded random source (--seed, and per test), so runs repeat exactly. The
// generator's output is fixed by the C++ standard, but its distributions are not, so
// whole and real numbers are made from it here: a seed plays the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    // [min, max) for whole numbers; min when the range is empty. The draw times the span,
    // its high half the number (Lemire's method); draws that would favour part of the range
    // are thrown away.
    int range(int min, int max) {
        if (max <= min) return min;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        std::uint64_t high = 0, low = 0;
        multiply(engine_(), span, high, low);
        if (low < span) {
            const std::uint64_t threshold = (0 - span) % span;
            while (low < threshold) multiply(engine_(), span, high, low);
        }
        return static_cast<int>(min + static_cast<std::int64_t>(high));
    }
    // [min, max] for real numbers: the draw over 2^64, kept below one.
    float range(float min, float max) {
        if (max <= min) return min;
        float unit = static_cast<float>(engine_()) / 0x1p64f;
        if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
        return unit * (max - min) + min;
    }
    float value() { return range(0.0f, 1.0f); }

    static Random& current();

private:
    // The 128-bit product of a draw and a span below 2^32, as its two halves.
    static void multiply(std::uint64_t draw, std::uint64_t span, std::uint64_t& high, std::uint64_t& low) {
        const std::uint64_t part = (draw & 0xffffffffu) * span;
        const std::uint64_t middle = (draw >> 32) * span + (part >> 32);
        high = middle >> 32;
        low = (middle << 32) | (part & 0xffffffffu);
    }

    std::mt19937_64 engine_;
};

}  // namespace eng
