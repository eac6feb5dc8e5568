/*
 * Empties the overlay and restores its default drawing state before the world's components draw
 * into it.
 */
#include "engine/render/overlay.h"

#include "engine/core/world.h"

namespace eng {

void Overlay::begin(int w, int h) {
    width = w;
    height = h;
    color = Color{};
    depth = 0;
    draws_.clear();
}

void OverlayPass::render() {
    overlay_.begin(width_, height_);
    world_.drawOverlays(overlay_);
}

}  // namespace eng
