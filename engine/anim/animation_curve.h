#pragma once
// A float over time through keys with tangents (cubic Hermite between keys), held
// flat before the first key and after the last.
#include <optional>
#include <vector>

#include "engine/core/field_traits.h"

namespace eng {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys);
    // Keys whose tangents follow their neighbours (a straight line through two keys).
    static AnimationCurve smooth(const std::vector<std::pair<float, float>>& points);
    static AnimationCurve linear(float time0, float value0, float time1, float value1);

    float evaluate(float time) const;
    // The value of the last key at or before `time`: for on/off channels.
    float stepValue(float time) const;

    const std::vector<CurveKey>& keys() const { return keys_; }

private:
    std::size_t segmentAt(float time) const;  // index of the key that starts the segment

    std::vector<CurveKey> keys_;  // sorted by time
};

// In scene files: a list of keys, each [time, value] (tangents from the neighbours)
// or [time, value, inTangent, outTangent].
template <>
struct FieldTraits<AnimationCurve> : PlainFieldCopy<AnimationCurve> {
    static void read(const nlohmann::json& j, AnimationCurve& v, LoadContext& ctx);
    static nlohmann::json write(const AnimationCurve& v, const DumpContext&);
};

// The same reading for clip files; null with `error` set when the keys are not valid.
std::optional<AnimationCurve> readCurve(const nlohmann::json& keys, std::string& error);

}  // namespace eng
