#pragma once
// Keyboard and mouse through SDL, read as the game's named axes and buttons.
// The window forwards every SDL event to handleEvent; sample() reports what is held,
// what went down since the last frame (a tap between two frames counts), and the
// mouse motion since then.
//
// Default map: WASD or the arrows move ("Horizontal", "Vertical"), the mouse looks
// ("Mouse X", "Mouse Y"); left button "Fire1", right button "Aim"; Shift "Fire2" (run),
// Space "Jump", C "Crouch" (and "C"), R "Reload", G "ThrowGrenade" (and "ThrowObject"),
// V "Melee" (and "Mlee"), Tab "Inventory", E "Action". Any key, click or motion makes the
// keyboard and mouse the device in use.
#include <SDL.h>

#include <array>
#include <optional>
#include <set>

#include "engine/input/input_source.h"

namespace eng {

class Input;

class SdlDesktopInput : public InputSource {
public:
    // Mouse X/Y per pixel of motion.
    static constexpr float kMousePerPixel = 0.1f;

    // `input` carries the cursor requests this source applies to the real cursor, and learns
    // when the keyboard and mouse are in use.
    explicit SdlDesktopInput(Input& input) : input_(input) {}

    void handleEvent(const SDL_Event& event);
    void sample(InputState& state, double realTime) override;

private:
    void setKey(SDL_Keycode key, bool down);
    void releaseEverything();
    void applyCursor();
    // Keys and mouse buttons as the game's keys and named buttons.
    static void report(const std::set<SDL_Keycode>& keys, const std::array<bool, InputState::kPointerButtons>& mouse,
                       std::set<Key>& outKeys, InputState::Buttons& outButtons);

    Input& input_;
    std::set<SDL_Keycode> keys_, pressedKeys_;
    std::array<bool, InputState::kPointerButtons> pressedMouseButtons_{};
    std::array<bool, InputState::kPointerButtons> mouseButtons_{};
    std::optional<Vec2> pointer_;
    Vec2 motion_;  // pixels since the last sample
    std::optional<bool> appliedLock_, appliedVisible_;
};

}  // namespace eng
