#pragma once

namespace rotline {

// Damage that arrives in slivers of a point (a fire's share of each physics step): whole
// points are handed on as soon as the slivers make them up, the rest waits for the next.
class DamageSlivers {
public:
    // The whole points `damage` completes, with what is left over kept.
    int take(float damage) {
        owed_ += damage;
        const int whole = static_cast<int>(owed_);
        owed_ -= static_cast<float>(whole);
        return whole;
    }

private:
    float owed_ = 0;
};

}  // namespace rotline
