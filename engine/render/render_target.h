#pragma once
#include <functional>
#include <utility>

#include "engine/render/camera.h"

namespace eng {

// Where the GL backend draws: a window with its GL context (engine/app).
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual ScreenSize drawableSize() const = 0;
    virtual void present() = 0;
    // The context is current on one thread at a time: the render thread binds it for
    // itself and lets it go when it ends.
    virtual void bindContext() = 0;
    virtual void unbindContext() = 0;

    // Called once before the context goes, so GPU objects are freed while it is current.
    void onRelease(std::function<void()> release) { release_ = std::move(release); }

protected:
    void releaseDrawing() {
        if (auto release = std::exchange(release_, nullptr)) release();
    }

private:
    std::function<void()> release_;
};

}  // namespace eng
