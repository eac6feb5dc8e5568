#pragma once
#include <string>
#include <string_view>

#include "engine/input/input_source.h"

namespace eng {

// Input set directly by tests, bots and the input script.
class ManualInput : public InputSource {
public:
    void hold(std::string button) { held_.buttons.insert(std::move(button)); }
    void release(std::string_view button);
    void setAxis(std::string axis, float value) { held_.axes[std::move(axis)] = value; }
    // Pressed and released again before the next sample: the input layer sees it for one frame.
    void tapKey(Key key) { tapped_.keysPressed.insert(key); }
    void tapButton(std::string button) { tapped_.buttonsPressed.insert(std::move(button)); }
    void tapPointer(int button = 0);
    // A tap on the button `target` names, in the frame's own pointer pass, as a script sends it.
    void tapTarget(std::string target) { tapped_.taps.push_back(std::move(target)); }
    void holdKey(Key key) { held_.keys.insert(key); }
    void releaseKey(Key key) { held_.keys.erase(key); }
    void movePointer(Vec2 position) { held_.pointerPosition = position; }
    void holdPointer(int button = 0) { setPointerButton(button, true); }
    void releasePointer(int button = 0) { setPointerButton(button, false); }

    void sample(InputState& state, double realTime) override;

private:
    void setPointerButton(int button, bool held);

    InputState held_;
    InputState tapped_;
};

}  // namespace eng
