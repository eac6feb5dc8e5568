#pragma once
// Draws each frame after the overlay pass: the world through every camera, then the
// flat passes other modules add (the user interface adds one that ends with the
// overlay). The frame is built here, on the game thread, and drawn on the render
// thread. Without a render target (headless, or no GL 3.3) it draws nothing, but the
// frame can still be built and read.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // Paints flat drawing over the world for a screen of the given size.
    using FlatPass = std::function<void(ScreenSize screen, DrawList& out)>;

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

    // Flat passes are painted in the order they were added.
    void addFlatPass(FlatPass pass) { flatPasses_.push_back(std::move(pass)); }

    WorldFrame buildWorld() const { return buildWorldFrame(world_, screen_, quality_); }
    void setQuality(const RenderQuality& quality) { quality_ = quality; }
    const RenderQuality& quality() const { return quality_; }
    // What the flat passes paint over the world.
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
    std::vector<FlatPass> flatPasses_;
    std::size_t drawCalls_ = 0;
    RenderQuality quality_;
};

}  // namespace eng
