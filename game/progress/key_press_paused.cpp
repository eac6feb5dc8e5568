/*
 * Sets the time scale from four configurable key codes. The first match in table order wins, so of
 * several keys pressed in one frame the slowest scale applies.
 */
#include "game/progress/key_press_paused.h"

#include "engine/input/input.h"

namespace rotline {

void KeyPressPaused::onFrame() {
    const eng::Input& input = eng::Input::current();
    const std::pair<int, float> keys[] = {{motionSlow0, 0.0f}, {motionSlow1, 0.05f}, {motionMedium, 0.3f}, {motionFast, 1.0f}};
    for (auto [code, scale] : keys) {
        if (input.keyDown(static_cast<eng::Key>(code))) {
            eng::Time::setTimeScale(scale);
            return;
        }
    }
}

}  // namespace rotline
