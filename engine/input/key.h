#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Keyboard keys by the codes the game stores as ints (digit row 48-57, Escape 27).
enum class Key : int {
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
};

// "Escape", "Alpha7" (or "7"), "Space", "A", "F1"…; nothing for an unknown name.
std::optional<Key> keyFromName(std::string_view name);
// The name keyFromName reads back ("Alpha7" for the digit row).
std::string keyName(Key key);

}  // namespace eng
