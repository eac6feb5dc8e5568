#pragma once
// Gamepads through SDL's game-controller API, read as the game's named axes and buttons.
// The window forwards every SDL event to handleEvent; pads come and go as SDL reports
// them (plugged in before the start or later).
//
// Map: left stick or d-pad moves ("Horizontal", "Vertical"), right stick looks ("Mouse X",
// "Mouse Y"); right trigger "Fire1", left trigger "Aim"; A "Jump", B "Crouch", X "Reload",
// Y "Inventory" (the weapon panel), left shoulder "ThrowGrenade" (and "ThrowObject"),
// right shoulder "Melee" (and "Mlee"), left stick press "Fire2" (run), Back "Action",
// Start the Escape key (pause). For menus A is also "Submit", B "Cancel" and the d-pad the
// arrow keys.
#include <SDL.h>

#include <map>
#include <optional>
#include <set>

#include "engine/input/input_source.h"

namespace eng {

class Input;

class SdlGamepadInput : public InputSource {
public:
    // Look per frame at a full right-stick push.
    static constexpr float kStickLook = 1.5f;
    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTriggerHeld = 0.5f;

    // `input` learns when a pad is in use and when the pad in use is unplugged.
    explicit SdlGamepadInput(Input& input) : input_(input) {}
    ~SdlGamepadInput() override;

    // Starts SDL's game-controller support: pads then arrive as events.
    void open();
    void handleEvent(const SDL_Event& event);
    void sample(InputState& state, double realTime) override;
    int connected() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::set<SDL_GameControllerButton> held, pressed;  // pressed: went down since the last sample
        std::map<SDL_GameControllerAxis, float> axes;      // -1..1
    };
    void plugIn(int deviceIndex);
    void unplug(SDL_JoystickID id);
    // The player touched this pad: it is the device in use.
    void used(SDL_JoystickID id);
    static void report(const Pad& pad, InputState& state);

    Input& input_;
    std::map<SDL_JoystickID, Pad> pads_;
    std::optional<SDL_JoystickID> lastUsed_;
    bool opened_ = false;
};

}  // namespace eng
