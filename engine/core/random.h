#pragma once
#include <cstdint>
#include <random>

namespace eng {

// The world's seeded random source (--seed, and per test), so runs repeat exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    // [min, max) for whole numbers; min when the range is empty.
    int range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }
    // [min, max] for real numbers.
    float range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(engine_);
    }
    float value() { return range(0.0f, 1.0f); }

    static Random& current();

private:
    std::mt19937_64 engine_;
};

}  // namespace eng
