#include "engine/render/renderer.h"

#include "engine/render/gl_backend.h"
#include "engine/render/overlay.h"
#include "engine/render/png_file.h"
#include "engine/render/render_target.h"
#include "engine/ui/ui_painter.h"

namespace eng {

Renderer::Renderer(World& world) : world_(world) {}
Renderer::~Renderer() {
    if (target_) target_->onRelease(nullptr);
}

bool Renderer::attach(RenderTarget& target, std::string& problem) {
    auto backend = std::make_unique<GlBackend>();
    if (!backend->init(problem)) return false;
    backend_ = std::move(backend);
    target_ = &target;
    target.onRelease([this] {
        backend_.reset();
        target_ = nullptr;
    });
    screen_ = target.drawableSize();
    return true;
}

void Renderer::requestScreenshot(std::string path, double seconds) { shot_ = Shot{std::move(path), seconds}; }

DrawList Renderer::buildFlat() const {
    DrawList flat;
    ui::paintUi(ui::layoutUi(world_, screen_.width, screen_.height), flat);
    if (auto* overlay = world_.findService<OverlayPass>()) ui::paintOverlay(overlay->lastFrame(), flat);
    return flat;
}

void Renderer::beforeFrame() {
    if (target_) screen_ = target_->drawableSize();
    if (auto* overlay = world_.findService<OverlayPass>()) overlay->setScreenSize(screen_.width, screen_.height);
}

void Renderer::render() {
    if (!backend_) return;
    backend_->draw(buildWorld(), buildFlat(), screen_);
    drawCalls_ = backend_->drawCalls();
    if (shot_ && world_.clock().realTime() + 1e-9 >= shot_->seconds) takeScreenshot();
    target_->present();
}

void Renderer::takeScreenshot() {
    if (writePng(shot_->path, backend_->readPixels(screen_))) logInfo("screenshot: wrote " + shot_->path);
    else logError("screenshot: [" + shot_->path + "] could not be written");
    shot_.reset();
}

}  // namespace eng
