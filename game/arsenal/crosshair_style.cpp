/*
 * Reads the option anew each frame, so a changed choice shows without any further call.
 */
#include "game/arsenal/crosshair_style.h"

#include "engine/core/scene_object.h"
#include "game/progress/player_options.h"

namespace rotline {

namespace {
// These values are compared with the stored option: Cross 0, Dot 1, Ring 2. Another number leaves
// the dot alone.
enum Style { Cross, Dot, Ring };
}

void CrosshairStyle::onFrame() {
    const int style = PlayerOptions::current().whole("opt.crosshair");
    for (const auto& stroke : strokes)
        if (stroke) stroke->setActive(style == Cross);
    if (dot) dot->setActive(true);
    if (ring) ring->setActive(style == Ring);
}

}  // namespace rotline
