/*
 * Builds keyed float curves, evaluates them and converts them from and to JSON. Both ways of
 * building one sort the keys by time, because segmentAt finds its segment by binary search.
 * evaluate and stepValue deal with an empty curve and with early times first, so segmentAt can
 * count on a key at or before the time it gets. readCurve reports bad input through its error
 * text, which the field reader passes on to the load context.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>

namespace eng {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    // The sort is stable, so keys sharing a time keep their given order: the last of them starts
    // the next segment, which makes a jump.
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::smooth(const std::vector<std::pair<float, float>>& points) {
    std::vector<CurveKey> keys;
    for (auto [t, v] : points) keys.push_back({t, v, 0, 0});
    // Sorted here already, since the slopes below need the real neighbours.
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    auto slope = [&](std::size_t a, std::size_t b) {
        float dt = keys[b].time - keys[a].time;
        return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
    };
    for (std::size_t i = 0; i < keys.size() && keys.size() > 1; ++i) {
        // An end key stands in for its missing neighbour. For points (0,0), (1,2), (3,2) the
        // slopes are 2, 2/3 and 0.
        std::size_t before = i == 0 ? 0 : i - 1;
        std::size_t after = i + 1 == keys.size() ? i : i + 1;
        keys[i].inTangent = keys[i].outTangent = slope(before, after);
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::linear(float time0, float value0, float time1, float value1) {
    return smooth({{time0, value0}, {time1, value1}});
}

std::size_t AnimationCurve::segmentAt(float time) const {
    auto after = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
    // With times 0, 1, 1, 2 a time of 1 gives index 2. A time before the first key would wrap
    // below zero.
    return static_cast<std::size_t>(after - keys_.begin()) - 1;
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    const CurveKey& a = keys_[segmentAt(time)];
    // The time lies strictly inside the curve here, so a next key exists and the span is above 0.
    const CurveKey& b = *(&a + 1);
    float span = b.time - a.time;
    float s = (time - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, so the span scales them to the 0..1 segment. Halfway,
    // the four weights are 0.5, 0.125, 0.5 and -0.125.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * span * b.inTangent;
}

float AnimationCurve::stepValue(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    return keys_[segmentAt(time)].value;
}

std::optional<AnimationCurve> readCurve(const nlohmann::json& keys, std::string& error) {
    if (!keys.is_array() || keys.empty()) {
        error = "expected a list of keys [time, value] or [time, value, inTangent, outTangent]";
        return std::nullopt;
    }
    std::vector<std::pair<float, float>> points;
    std::vector<CurveKey> explicitKeys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& k = keys[i];
        bool numbers = k.is_array() && std::all_of(k.begin(), k.end(), [](const auto& n) { return n.is_number(); });
        if (!numbers || (k.size() != 2 && k.size() != 4)) {
            error = "key " + std::to_string(i) + ": expected [time, value] or [time, value, inTangent, outTangent]";
            return std::nullopt;
        }
        // Equal times pass, which allows jumps.
        if (i > 0 && k[0].get<float>() < keys[i - 1][0].get<float>()) {
            error = "key " + std::to_string(i) + ": times must not decrease";
            return std::nullopt;
        }
        if (k.size() == 4) explicitKeys.push_back({k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>()});
        points.emplace_back(k[0].get<float>(), k[1].get<float>());
    }
    // Every key lands in points but only four-number keys in explicitKeys, so differing sizes mean
    // a mixed list.
    if (!explicitKeys.empty() && explicitKeys.size() != points.size()) {
        error = "either every key gives its tangents or none does";
        return std::nullopt;
    }
    return explicitKeys.empty() ? AnimationCurve::smooth(points) : AnimationCurve(std::move(explicitKeys));
}

void FieldTraits<AnimationCurve>::read(const nlohmann::json& j, AnimationCurve& v, LoadContext& ctx) {
    std::string error;
    // On an error the field keeps the value it had.
    if (auto curve = readCurve(j, error)) v = std::move(*curve);
    else ctx.fail(error);
}

nlohmann::json FieldTraits<AnimationCurve>::write(const AnimationCurve& v, const DumpContext&) {
    nlohmann::json out = nlohmann::json::array();
    for (const CurveKey& k : v.keys()) out.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return out;
}

}  // namespace eng
