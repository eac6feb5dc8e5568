/*
 * Builds each frame on the calling thread and passes it to a render thread that draws it.
 * beforeFrame() settles the screen size, then render() assembles the world, the flat drawing and
 * the textures to upload, and submits them. The target's release callback and the destructor both
 * end in detach(), which drains the thread before destroying it.
 */
#include "engine/render/renderer.h"

#include "engine/render/overlay.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_target.h"
#include "engine/render/render_thread.h"

namespace eng {

Renderer::Renderer(World& world) : world_(world) {}
Renderer::~Renderer() {
    // Drops the callback that captures this, so the target cannot call a destroyed renderer.
    if (target_) target_->onRelease(nullptr);
    detach();
}

bool Renderer::attach(RenderTarget& target, std::string& problem) {
    auto thread = std::make_unique<RenderThread>(target);
    if (!thread->start(problem)) return false;
    thread_ = std::move(thread);
    // A new backend holds no textures yet, so the record of what was sent starts over.
    textures_.reset();
    target_ = &target;
    target.onRelease([this] { detach(); });
    screen_ = target.drawableSize();
    return true;
}

// The render thread draws what it was given, frees the GPU's objects and ends.
void Renderer::detach() {
    finish();
    thread_.reset();
    target_ = nullptr;
}

void Renderer::finish() {
    if (!thread_) return;
    thread_->finish();
    logReports();
}

void Renderer::requestScreenshot(std::string path, double seconds) { shot_ = Shot{std::move(path), seconds}; }

DrawList Renderer::buildFlat() const {
    DrawList flat;
    for (const FlatPass& pass : flatPasses_) pass(screen_, flat);
    return flat;
}

void Renderer::beforeFrame() {
    if (target_) screen_ = target_->drawableSize();
    if (auto* overlay = world_.findService<OverlayPass>()) overlay->setScreenSize(screen_.width, screen_.height);
}

void Renderer::render() {
    if (!thread_) return;
    RenderFrame frame{buildWorld(), buildFlat(), screen_, {}, {}};
    textures_.addTo(frame, world_.service<TextureLibrary>());
    drawCalls_ = frame.world.drawCalls() + frame.flat.batches().size();
    // The small tolerance accepts a clock that rounding left just under the requested second.
    if (shot_ && world_.clock().realTime() + 1e-9 >= shot_->seconds) {
        frame.screenshot = std::move(shot_->path);
        shot_.reset();
    }
    logReports();
    thread_->submit(std::move(frame));
}

void Renderer::logReports() {
    for (const auto& report : thread_->takeReports()) Log::current().write(report.level, report.text);
}

}  // namespace eng
