#pragma once
// The game's window with its GL 3.3 core context, and the per-frame pump of SDL's
// events, which go to every listener (the desktop input source, the touch controls).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_target.h"

union SDL_Event;
struct SDL_Window;

namespace eng {

struct WindowOptions {
    std::string title = "Rotline";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
};

class Window : public Service, public RenderTarget {
public:
    using Listener = std::function<void(const SDL_Event&)>;

    explicit Window(World& world) : world_(world) {}
    ~Window() override;

    // False, with the reason, when there is no display or no GL 3.3 context.
    bool open(const WindowOptions& options, std::string& problem);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    bool closeRequested() const { return closeRequested_; }

    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

    ScreenSize drawableSize() const override;
    void present() override;
    void bindContext() override;
    void unbindContext() override;
    void beforeFrame() override;  // before input is sampled: events reach the sources first

private:
    World& world_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::vector<Listener> listeners_;
    bool closeRequested_ = false;
};

}  // namespace eng
