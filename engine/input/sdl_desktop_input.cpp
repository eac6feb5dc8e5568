/*
 * Turns SDL keyboard and mouse events into the frame's input state. handleEvent collects between
 * frames: what is down now, what went down at least once, the latest pointer position and the
 * summed motion. sample then writes all of it out and empties the press and motion stores, while
 * the held ones live on until a release or a loss of focus. Each sample also brings the real
 * cursor in line with what input_ asks for.
 */
#include "engine/input/sdl_desktop_input.h"

#include <algorithm>

#include "engine/input/input.h"

namespace eng {

namespace {

struct KeyButton {
    SDL_Keycode key;
    const char* button;
};

// One key may have several rows, and report walks them all: C gives both "Crouch" and "C". Two
// keys may also share a name, so "Fire2" stays held until both Shifts are up.
constexpr KeyButton kKeyButtons[] = {
    {SDLK_LSHIFT, "Fire2"},  {SDLK_RSHIFT, "Fire2"},   {SDLK_SPACE, "Jump"},    {SDLK_c, "Crouch"}, {SDLK_c, "C"},
    {SDLK_r, "Reload"},      {SDLK_g, "ThrowGrenade"}, {SDLK_g, "ThrowObject"}, {SDLK_v, "Melee"},  {SDLK_v, "Mlee"},
    {SDLK_TAB, "Inventory"}, {SDLK_e, "Action"},       {SDLK_F10, "Quit"},
};

// SDL's key codes for printable keys are their characters, as ours are.
std::optional<Key> keyOf(SDL_Keycode k) {
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<Key>(k);
    // The F keys run in sequence in SDL, so the offset carries over: F3 is F1 + 2 on both sides.
    // This needs Key::F1 to Key::F12 to stay consecutive too.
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

}  // namespace

void SdlDesktopInput::setKey(SDL_Keycode key, bool down) {
    if (down) keys_.insert(key);
    else keys_.erase(key);
}

// Only the held state goes. Presses already noted since the last sample stay and are still
// reported once.
void SdlDesktopInput::releaseEverything() {
    keys_.clear();
    mouseButtons_ = {};
}

void SdlDesktopInput::handleEvent(const SDL_Event& e) {
    // A motion event with no relative movement does not count as use, so it cannot take the device
    // over from a gamepad.
    const bool moved = e.type == SDL_MOUSEMOTION && (e.motion.xrel != 0 || e.motion.yrel != 0);
    if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || moved) input_.useDevice(InputDevice::KeyboardMouse);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Held keys repeat their down events; only the first is a press.
            if (e.type == SDL_KEYDOWN && !e.key.repeat) pressedKeys_.insert(e.key.keysym.sym);
            setKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            pointer_ = Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            // Several motion events can arrive in one frame, so they add up: 3 and then 4 pixels
            // to the right give 7.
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
                // Once set, the flag survives the button's release and stays until sample clears
                // it, so a click shorter than a frame is not lost.
                pressedMouseButtons_[index] = pressedMouseButtons_[index] || mouseButtons_[index];
            }
            pointer_ = Vec2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            break;
        }
        case SDL_WINDOWEVENT:
            // Keys released while another window has focus never reach us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseEverything();
            break;
        default: break;
    }
}

// Serves both the held and the pressed sets, so the two go through the same maps. It only inserts,
// which keeps what is already in the outputs.
void SdlDesktopInput::report(const std::set<SDL_Keycode>& keys, const std::array<bool, InputState::kPointerButtons>& mouse,
                             std::set<Key>& outKeys, InputState::Buttons& outButtons) {
    for (SDL_Keycode k : keys)
        if (auto key = keyOf(k)) outKeys.insert(*key);
    for (const KeyButton& b : kKeyButtons)
        if (keys.count(b.key)) outButtons.insert(b.button);
    if (mouse[0]) outButtons.insert("Fire1");
    if (mouse[1]) outButtons.insert("Aim");
}

void SdlDesktopInput::sample(InputState& state, double) {
    applyCursor();
    report(keys_, mouseButtons_, state.keys, state.buttons);
    report(pressedKeys_, pressedMouseButtons_, state.keysPressed, state.buttonsPressed);
    // Unlike the keys and named buttons, the pointer fields are assigned whole.
    state.pointerButtons = mouseButtons_;
    state.pointerPressed = pressedMouseButtons_;
    pressedKeys_.clear();
    pressedMouseButtons_ = {};
    // Empty until the first mouse motion or click event has arrived.
    state.pointerPosition = pointer_;

    auto held = [&](SDL_Keycode a, SDL_Keycode b) { return keys_.count(a) || keys_.count(b) ? 1.0f : 0.0f; };
    // Opposite keys cancel: D with A gives 1 - 1 = 0, and D with the right arrow still gives 1.
    const float horizontal = held(SDLK_d, SDLK_RIGHT) - held(SDLK_a, SDLK_LEFT);
    const float vertical = held(SDLK_w, SDLK_UP) - held(SDLK_s, SDLK_DOWN);
    const float lookX = motion_.x * kMousePerPixel;
    // SDL's y grows downward, so the sign is turned to make up positive: 20 pixels up is -20 in
    // motion_.y and gives 2.
    const float lookY = -motion_.y * kMousePerPixel;
    motion_ = {};
    // A zero is not written, so an idle axis leaves no entry and does not overwrite one already in
    // the state.
    for (auto [name, value] :
         {std::pair{"Horizontal", horizontal}, {"Vertical", vertical}, {"Mouse X", lookX}, {"Mouse Y", lookY}})
        if (value != 0) state.axes[name] = value;
}

void SdlDesktopInput::applyCursor() {
    // Only with a window: headless runs and tests never touch the real cursor.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // An empty optional differs from both true and false, so the first call with video running
    // applies the wish. After that SDL is called only when the wish changes.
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
