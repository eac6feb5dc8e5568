/*
 * Moves the opacity by one time step per overlay draw, clamps it to 0..1 and stretches the texture
 * over the whole screen.
 */
#include "game/progress/fading.h"

#include "engine/render/overlay.h"

namespace rotline {

void Fading::onDrawOverlay(eng::Overlay& overlay) {
    alpha = eng::clamp01(alpha + static_cast<float>(fadeDir) * fadespeed * eng::Time::deltaTime());
    overlay.color.a = alpha;
    overlay.depth = DrawDwpth;
    overlay.drawTexture({0, 0, static_cast<float>(overlay.width), static_cast<float>(overlay.height)}, fadeOutTexture);
}

}  // namespace rotline
