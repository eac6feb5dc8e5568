#pragma once
// Keyboard, mouse and gamepad through SDL, read as the game's named axes and buttons.
// The window forwards every SDL event to handleEvent; sample() reports what is held,
// what went down since the last frame (a tap between two frames counts), and the
// mouse motion since then.
//
// Default map: WASD or the arrows move ("Horizontal", "Vertical"), the mouse looks
// ("Mouse X", "Mouse Y"); left button "Fire1", right button "Aim"; Shift "Fire2" (run),
// Space "Jump", C "Crouch" (and "C"), R "Reload", G "ThrowGrenade" (and "ThrowObject"),
// V "Melee" (and "Mlee"), Tab "Inventory", E "Action". Gamepad: left stick moves, right
// stick looks, right trigger "Fire1", left trigger "Aim", A "Jump", B "Crouch", X "Reload",
// Y "Inventory", left shoulder "ThrowGrenade", right shoulder "Melee", left stick press
// "Fire2", d-pad up "Action", Start the Escape key.
#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <set>

#include "engine/input/input_source.h"

namespace eng {

class Input;

class SdlDesktopInput : public InputSource {
public:
    // Mouse X/Y per pixel of motion, and per frame at a full right-stick push.
    static constexpr float kMousePerPixel = 0.1f;
    static constexpr float kStickLook = 1.5f;

    // `input` carries the cursor requests this source applies to the real cursor.
    explicit SdlDesktopInput(Input& input) : input_(input) {}
    ~SdlDesktopInput() override;

    // Starts SDL's gamepad support (with a window only): pads then arrive as events.
    void openGamepads();
    void handleEvent(const SDL_Event& event);
    void sample(InputState& state, double realTime) override;

private:
    void setKey(SDL_Keycode key, bool down);
    void releaseEverything();
    void applyCursor();
    // Keys, pad buttons and mouse buttons as the game's keys and named buttons.
    static void report(const std::set<SDL_Keycode>& keys, const std::set<SDL_GameControllerButton>& padButtons,
                       const std::array<bool, InputState::kPointerButtons>& mouse, std::set<Key>& outKeys,
                       InputState::Buttons& outButtons);

    Input& input_;
    std::set<SDL_Keycode> keys_, pressedKeys_;
    std::set<SDL_GameControllerButton> padButtons_, pressedPadButtons_;
    std::array<bool, InputState::kPointerButtons> pressedMouseButtons_{};
    std::map<SDL_GameControllerAxis, float> padAxes_;  // -1..1
    std::array<bool, InputState::kPointerButtons> mouseButtons_{};
    std::optional<Vec2> pointer_;
    Vec2 motion_;  // pixels since the last sample
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::optional<bool> appliedLock_, appliedVisible_;
    bool gamepadsOpened_ = false;
};

}  // namespace eng
