#pragma once
// Immediate-mode drawing over the screen. Components draw in onDrawOverlay each
// rendered frame; headless, the pass records the draws so tests and dumps can read them.
#include <string>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace eng {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct OverlayDraw {
    ScreenRect rect;
    TextureRef texture;
    Color color;
    int depth = 0;
};

class Overlay {
public:
    int width = 1280;
    int height = 720;
    Color color;    // applied to the next draws
    int depth = 0;  // lower depths draw on top

    void drawTexture(ScreenRect rect, const TextureRef& texture) { draws_.push_back({rect, texture, color, depth}); }
    const std::vector<OverlayDraw>& draws() const { return draws_; }
    void begin(int w, int h);

private:
    std::vector<OverlayDraw> draws_;
};

// Runs onDrawOverlay of every live component once per frame into one Overlay.
class OverlayPass : public Service {
public:
    explicit OverlayPass(World& world) : world_(world) {}
    void render() override;
    const Overlay& lastFrame() const { return overlay_; }
    void setScreenSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

private:
    World& world_;
    Overlay overlay_;
    int width_ = 1280;
    int height_ = 720;
};

}  // namespace eng
