#include "engine/anim/ease.h"

#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kElasticPeriod = 0.3f;

// The fall, then three bounces, each lower than the last.
float outBounce(float t) {
    constexpr float d = 2.75f;
    auto arc = [](float u, float lift) { return 7.5625f * u * u + lift; };
    if (t < 1 / d) return arc(t, 0);
    if (t < 2 / d) return arc(t - 1.5f / d, 0.75f);
    if (t < 2.5f / d) return arc(t - 2.25f / d, 0.9375f);
    return arc(t - 2.625f / d, 0.984375f);
}

}  // namespace

float evaluate(Ease ease, float t) {
    // The curves only come near their ends in float; tweens must land exactly.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float kShift = kElasticPeriod / 4;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t - kShift) * 2 * kPi / kElasticPeriod) + 1;
        case Ease::InElastic: return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - kShift) * 2 * kPi / kElasticPeriod);
        case Ease::OutBounce: return outBounce(t);
    }
    return t;
}

}  // namespace eng
