#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_source.h"

namespace eng {

// The kind of device the player drove the game with last. The aids of touch and pad play
// (auto-fire, aim assist) read it, and a pad in use hides the touch controls.
enum class InputDevice { KeyboardMouse, Touch, Gamepad };

// Named axes and buttons, keys and the pointer, merged from every source once a frame
// before anything else runs. Unknown names read as 0 or false.
class Input : public Service {
public:
    explicit Input(World& world);

    static Input& current();

    // Eased toward axisRaw at 3 per second of unscaled time; jumps to 0 when the raw value changes sign.
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    bool button(std::string_view name) const;      // held
    bool buttonDown(std::string_view name) const;  // went down this frame
    bool buttonUp(std::string_view name) const;    // went up this frame
    bool key(Key key) const;
    bool keyDown(Key key) const;
    bool keyUp(Key key) const;
    // The lowest key code that went down this frame, if any did.
    std::optional<Key> anyKeyDown() const;
    Vec2 pointerPosition() const { return pointerPosition_; }  // where a source last reported it
    bool pointer(int button = 0) const;
    bool pointerDown(int button = 0) const;
    bool pointerUp(int button = 0) const;
    const std::vector<std::string>& taps() const { return now_.taps; }  // this frame's, in the order sent

    // Requests for the desktop source, which owns the real cursor.
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorLocked() const { return cursorLocked_; }

    InputDevice device() const { return device_; }
    void useDevice(InputDevice device) { device_ = device; }
    // The device in use was taken away (a pad unplugged): counted, so that a reader
    // polling once a frame misses none; the player is then taken to use the keyboard.
    void loseDevice();
    int devicesLost() const { return devicesLost_; }

    void addSource(std::unique_ptr<InputSource> source);
    void beforeFrame() override;
    // A new scene starts with the cursor free and shown; a scene that looks with the
    // mouse locks it again itself.
    void sceneLoaded(Scene&) override;

private:
    static bool pointerHeld(const InputState& state, int button);
    void smoothAxes(float dt);

    World& world_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    InputState now_;
    InputState before_;  // last frame's, for the edges
    Vec2 pointerPosition_;
    std::map<std::string, float, std::less<>> smoothed_;  // only axes away from 0
    bool cursorVisible_ = true;
    bool cursorLocked_ = false;
    InputDevice device_ = InputDevice::KeyboardMouse;
    int devicesLost_ = 0;
};

}  // namespace eng
