#pragma once
// The thread that owns the GL context: it draws and presents each frame the game
// thread hands over, while the game thread goes on with the next one. At most one
// frame is in flight, so the game is never more than a frame ahead of the screen.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_frame.h"

namespace eng {

class GlBackend;
class RenderTarget;

class RenderThread {
public:
    struct Report {
        LogLevel level;
        std::string text;
    };

    explicit RenderThread(RenderTarget& target);
    // Draws what was handed over, frees the GPU's objects and lets the context go.
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Takes the context on the new thread and builds the backend there; false, with
    // the reason, when GL cannot start (the thread has ended then).
    bool start(std::string& problem);
    // Waits for the frame before to be drawn, then hands this one over.
    void submit(RenderFrame frame);
    // Waits until every frame handed over is drawn and presented.
    void finish();
    // What the drawing had to say (screenshots written or not), for the game thread to log.
    std::vector<Report> takeReports();

private:
    void run();
    void drawFrame(RenderFrame& frame);

    RenderTarget& target_;
    std::unique_ptr<GlBackend> backend_;  // touched by the render thread alone
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<RenderFrame> next_;
    bool drawing_ = false;
    bool stopping_ = false;
    std::optional<bool> started_;  // set once the context and backend are up, or failed
    std::string startProblem_;
    std::vector<Report> reports_;
};

}  // namespace eng
