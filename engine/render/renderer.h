#pragma once
// Draws each frame after the overlay pass: the world through every camera, the user
// interface, then the overlay. The frame is built here, on the game thread, and drawn
// on the render thread. Without a render target (headless, or no GL 3.3) it draws
// nothing, but the frame can still be built and read.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture_sync.h"
#include "engine/render/world_frame.h"

namespace eng {

class RenderTarget;
class RenderThread;

class Renderer : public Service {
public:
    explicit Renderer(World& world);
    ~Renderer() override;

    // Draws into `target` from now on; false, with the reason, when GL cannot start.
    bool attach(RenderTarget& target, std::string& problem);
    bool drawing() const { return thread_ != nullptr; }
    // Waits until the frames handed to the render thread are drawn and presented.
    void finish();

    ScreenSize screen() const { return screen_; }
    void setScreen(ScreenSize s) { screen_ = s; }

    // Writes a PNG of the first frame drawn at `seconds` of the run or later.
    void requestScreenshot(std::string path, double seconds);
    bool screenshotPending() const { return shot_.has_value(); }

    WorldFrame buildWorld() const { return buildWorldFrame(world_, screen_); }
    // The user interface and the last overlay, as drawn over the world.
    DrawList buildFlat() const;
    std::size_t lastDrawCalls() const { return drawCalls_; }

    void beforeFrame() override;
    void render() override;

private:
    struct Shot {
        std::string path;
        double seconds;
    };
    void logReports();
    void detach();

    World& world_;
    RenderTarget* target_ = nullptr;
    std::unique_ptr<RenderThread> thread_;
    TextureSync textures_;
    ScreenSize screen_;
    std::optional<Shot> shot_;
    std::size_t drawCalls_ = 0;
};

}  // namespace eng
