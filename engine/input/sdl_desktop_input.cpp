#include "engine/input/sdl_desktop_input.h"

#include <algorithm>

#include "engine/input/input.h"

namespace eng {

namespace {

struct KeyButton {
    SDL_Keycode key;
    const char* button;
};

constexpr KeyButton kKeyButtons[] = {
    {SDLK_LSHIFT, "Fire2"},  {SDLK_RSHIFT, "Fire2"},   {SDLK_SPACE, "Jump"},    {SDLK_c, "Crouch"}, {SDLK_c, "C"},
    {SDLK_r, "Reload"},      {SDLK_g, "ThrowGrenade"}, {SDLK_g, "ThrowObject"}, {SDLK_v, "Melee"},  {SDLK_v, "Mlee"},
    {SDLK_TAB, "Inventory"}, {SDLK_e, "Action"},       {SDLK_F10, "Quit"},
};

struct PadButton {
    SDL_GameControllerButton pad;
    const char* button;
};

constexpr PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "Jump"},
    {SDL_CONTROLLER_BUTTON_B, "Crouch"},
    {SDL_CONTROLLER_BUTTON_X, "Reload"},
    {SDL_CONTROLLER_BUTTON_Y, "Inventory"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "ThrowGrenade"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Melee"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Fire2"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "Action"},
};

constexpr float kTriggerHeld = 0.5f;
constexpr float kStickDeadZone = 0.15f;

// SDL's key codes for printable keys are their characters, as ours are.
std::optional<Key> keyOf(SDL_Keycode k) {
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<Key>(k);
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_RETURN: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return std::nullopt;
    }
}

float stick(float v) { return std::abs(v) < kStickDeadZone ? 0.0f : v; }

}  // namespace

SdlDesktopInput::~SdlDesktopInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (gamepadsOpened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlDesktopInput::openGamepads() {
    if (!gamepadsOpened_) gamepadsOpened_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlDesktopInput::setKey(SDL_Keycode key, bool down) {
    if (down) keys_.insert(key);
    else keys_.erase(key);
}

void SdlDesktopInput::releaseEverything() {
    keys_.clear();
    padButtons_.clear();
    padAxes_.clear();
    mouseButtons_ = {};
}

void SdlDesktopInput::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Held keys repeat their down events; only the first is a press.
            if (e.type == SDL_KEYDOWN && !e.key.repeat) pressedKeys_.insert(e.key.keysym.sym);
            setKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            pointer_ = Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            motion_ = motion_ + Vec2{static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL numbers left, middle, right; ours are left, right, middle.
            const int index = e.button.button == SDL_BUTTON_LEFT     ? 0
                              : e.button.button == SDL_BUTTON_RIGHT  ? 1
                              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                     : -1;
            if (index >= 0) {
                mouseButtons_[index] = e.type == SDL_MOUSEBUTTONDOWN;
                pressedMouseButtons_[index] = pressedMouseButtons_[index] || mouseButtons_[index];
            }
            pointer_ = Vec2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            padButtons_.clear();
            padAxes_.clear();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
            if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                padButtons_.insert(button);
                pressedPadButtons_.insert(button);
            } else {
                padButtons_.erase(button);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            padAxes_[static_cast<SDL_GameControllerAxis>(e.caxis.axis)] = std::max(-1.0f, e.caxis.value / 32767.0f);
            break;
        case SDL_WINDOWEVENT:
            // Keys released while another window has focus never reach us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseEverything();
            break;
        default: break;
    }
}

void SdlDesktopInput::report(const std::set<SDL_Keycode>& keys, const std::set<SDL_GameControllerButton>& padButtons,
                             const std::array<bool, InputState::kPointerButtons>& mouse, std::set<Key>& outKeys,
                             InputState::Buttons& outButtons) {
    for (SDL_Keycode k : keys)
        if (auto key = keyOf(k)) outKeys.insert(*key);
    for (const KeyButton& b : kKeyButtons)
        if (keys.count(b.key)) outButtons.insert(b.button);
    for (const PadButton& b : kPadButtons)
        if (padButtons.count(b.pad)) outButtons.insert(b.button);
    if (padButtons.count(SDL_CONTROLLER_BUTTON_START)) outKeys.insert(Key::Escape);
    if (mouse[0]) outButtons.insert("Fire1");
    if (mouse[1]) outButtons.insert("Aim");
}

void SdlDesktopInput::sample(InputState& state, double) {
    applyCursor();
    report(keys_, padButtons_, mouseButtons_, state.keys, state.buttons);
    report(pressedKeys_, pressedPadButtons_, pressedMouseButtons_, state.keysPressed, state.buttonsPressed);
    state.pointerButtons = mouseButtons_;
    state.pointerPressed = pressedMouseButtons_;
    pressedKeys_.clear();
    pressedPadButtons_.clear();
    pressedMouseButtons_ = {};
    auto pad = [&](SDL_GameControllerAxis a) {
        auto it = padAxes_.find(a);
        return it == padAxes_.end() ? 0.0f : it->second;
    };
    if (pad(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerHeld) state.buttons.insert("Fire1");
    if (pad(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerHeld) state.buttons.insert("Aim");
    state.pointerPosition = pointer_;

    auto held = [&](SDL_Keycode a, SDL_Keycode b) { return keys_.count(a) || keys_.count(b) ? 1.0f : 0.0f; };
    // Keys give whole steps and the stick its push; of the two the stronger counts.
    auto strongest = [](float a, float b) { return std::abs(a) >= std::abs(b) ? a : b; };
    const float horizontal = strongest(held(SDLK_d, SDLK_RIGHT) - held(SDLK_a, SDLK_LEFT), stick(pad(SDL_CONTROLLER_AXIS_LEFTX)));
    const float vertical = strongest(held(SDLK_w, SDLK_UP) - held(SDLK_s, SDLK_DOWN), -stick(pad(SDL_CONTROLLER_AXIS_LEFTY)));
    const float lookX = motion_.x * kMousePerPixel + stick(pad(SDL_CONTROLLER_AXIS_RIGHTX)) * kStickLook;
    const float lookY = -motion_.y * kMousePerPixel - stick(pad(SDL_CONTROLLER_AXIS_RIGHTY)) * kStickLook;
    motion_ = {};
    for (auto [name, value] :
         {std::pair{"Horizontal", horizontal}, {"Vertical", vertical}, {"Mouse X", lookX}, {"Mouse Y", lookY}})
        if (value != 0) state.axes[name] = value;
}

void SdlDesktopInput::applyCursor() {
    // Only with a window: headless runs and tests never touch the real cursor.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (appliedLock_ != input_.cursorLocked()) {
        appliedLock_ = input_.cursorLocked();
        SDL_SetRelativeMouseMode(*appliedLock_ ? SDL_TRUE : SDL_FALSE);
    }
    if (appliedVisible_ != input_.cursorVisible()) {
        appliedVisible_ = input_.cursorVisible();
        SDL_ShowCursor(*appliedVisible_ ? SDL_ENABLE : SDL_DISABLE);
    }
}

}  // namespace eng
