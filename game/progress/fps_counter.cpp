/*
 * Counts frames against unscaled time, so a frozen game still gets a reading, and shows their
 * quotient: 31 frames in 0.5 seconds give 62 FPS.
 */
#include "game/progress/fps_counter.h"

#include <cmath>

#include "engine/core/time.h"
#include "game/progress/player_options.h"

namespace rotline {

void FpsCounter::onFrame() {
    if (!PlayerOptions::current().flag("opt.showFps")) {
        label->text.clear();
        counted_ = 0;
        frames_ = 0;
        return;
    }
    counted_ += eng::Time::unscaledDeltaTime();
    ++frames_;
    if (counted_ < 0.5) return;
    label->text = std::to_string(static_cast<int>(std::lround(frames_ / counted_))) + " FPS";
    counted_ = 0;
    frames_ = 0;
}

}  // namespace rotline
