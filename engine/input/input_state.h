#pragma once
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key.h"

namespace eng {

// What input sources report for one frame: everything held, no edges, but for taps.
struct InputState {
    static constexpr int kPointerButtons = 3;

    std::set<std::string, std::less<>> buttons;  // named buttons ("Fire1", "Jump")
    std::set<Key> keys;
    std::map<std::string, float, std::less<>> axes;  // -1..1 ("Horizontal")
    std::optional<Vec2> pointerPosition;             // screen pixels; unset when the source has no pointer
    std::array<bool, kPointerButtons> pointerButtons{};
    // Buttons tapped by name this frame ("/Canvas/Play", "op:btn_Play"); the user interface clicks them.
    std::vector<std::string> taps;

    // Held where either holds; of two axis values the larger magnitude; the other's pointer if it has one;
    // the taps of both.
    void merge(const InputState& other);
};

}  // namespace eng
