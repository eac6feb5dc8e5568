/*
 * Runs a worker that owns the GL context and draws frames passed through a single slot, next_.
 * start() waits for the worker to report on its backend; after that submit() fills the slot, run()
 * empties it, and drawing_ marks the frame as in progress. One mutex guards this shared state, and
 * one condition variable signals its changes, so each waiter rechecks its own condition.
 */
#include "engine/render/render_thread.h"

#include "engine/render/gl_backend.h"
#include "engine/render/png_file.h"
#include "engine/render/render_target.h"

namespace eng {

RenderThread::RenderThread(RenderTarget& target) : target_(target) {}

RenderThread::~RenderThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool RenderThread::start(std::string& problem) {
    // The context can be current on one thread only, so it is released before the new thread binds
    // it.
    target_.unbindContext();
    thread_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_.has_value(); });
    if (*started_) return true;
    problem = startProblem_;
    lock.unlock();
    thread_.join();
    return false;
}

void RenderThread::run() {
    target_.bindContext();
    auto backend = std::make_unique<GlBackend>();
    std::string problem;
    bool ok = backend->init(problem);
    if (ok) backend_ = std::move(backend);
    backend.reset();  // one that failed frees what it made while the context is bound here
    {
        std::lock_guard lock(mutex_);
        started_ = ok;
        startProblem_ = problem;
    }
    changed_.notify_all();
    while (ok) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return next_ || stopping_; });
        // Only an empty slot ends the loop, so a frame already submitted is still drawn at
        // shutdown.
        if (!next_) break;
        RenderFrame frame = std::move(*next_);
        next_.reset();
        // Set under the same lock that empties the slot, so submit() and finish() never see both
        // clear while a frame is being drawn.
        drawing_ = true;
        lock.unlock();
        drawFrame(frame);
        lock.lock();
        drawing_ = false;
        lock.unlock();
        changed_.notify_all();
    }
    // Freed before unbinding, since GL objects need their context current.
    backend_.reset();
    target_.unbindContext();
}

void RenderThread::drawFrame(RenderFrame& frame) {
    for (const auto& [name, pixels] : frame.textures) backend_->upload(name, pixels);
    backend_->draw(frame.world, frame.flat, frame.screen);
    if (!frame.screenshot.empty()) {
        bool written = writePng(frame.screenshot, backend_->readPixels(frame.screen));
        std::lock_guard lock(mutex_);
        if (written) reports_.push_back({LogLevel::Info, "screenshot: wrote " + frame.screenshot});
        else reports_.push_back({LogLevel::Error, "screenshot: [" + frame.screenshot + "] could not be written"});
    }
    target_.present();
}

void RenderThread::submit(RenderFrame frame) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !next_ && !drawing_; });
    next_ = std::move(frame);
    lock.unlock();
    changed_.notify_all();
}

void RenderThread::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !next_ && !drawing_; });
}

std::vector<RenderThread::Report> RenderThread::takeReports() {
    std::lock_guard lock(mutex_);
    return std::exchange(reports_, {});
}

}  // namespace eng
