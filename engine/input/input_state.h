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

// What input sources report for one frame: everything held; what went down since the
// last report even if it is up again, so a tap shorter than a frame still counts; and
// buttons tapped by name.
struct InputState {
    static constexpr int kPointerButtons = 3;
    using Buttons = std::set<std::string, std::less<>>;

    Buttons buttons;  // named buttons ("Fire1", "Jump")
    std::set<Key> keys;
    std::map<std::string, float, std::less<>> axes;  // -1..1 ("Horizontal")
    std::optional<Vec2> pointerPosition;             // screen pixels; unset when the source has no pointer
    std::array<bool, kPointerButtons> pointerButtons{};
    // Buttons tapped by name this frame ("/Canvas/Play", "op:btn_Play"); the user interface clicks them.
    std::vector<std::string> taps;

    Buttons buttonsPressed;
    std::set<Key> keysPressed;
    std::array<bool, kPointerButtons> pointerPressed{};

    // Held or pressed where either is; of two axis values the larger magnitude; the other's pointer if it has one;
    // the taps of both.
    void merge(const InputState& other);
};

}  // namespace eng
