/*
 * Owns an SDL window and its OpenGL context, and once a frame drains SDL's event queue. Each event
 * may set the close flag or the focus state, then goes to every listener in the order they were
 * added. Without an open window, the drawing calls and the event pump do nothing.
 */
#include "engine/app/window.h"

#include <SDL.h>

#include "engine/app/app_focus.h"

namespace eng {

Window::~Window() { close(); }

bool Window::open(const WindowOptions& o, std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    // SDL falls back to drivers that draw where nobody sees; that is the null renderer's job.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy") {
        // Balances the successful init above, since SDL counts inits per subsystem.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        problem = "no display";
        return false;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The error text is read before close(), whose own SDL calls could replace it.
        problem = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        close();
        return false;
    }
    // The loop paces itself; waiting for the display would halve a slow frame rate.
    SDL_GL_SetSwapInterval(0);
    return true;
}

void Window::close() {
    // This runs while the context still exists. The pointers are nulled at the end, so a second
    // close(), as from the destructor, deletes nothing twice.
    releaseDrawing();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    context_ = nullptr;
    window_ = nullptr;
}

ScreenSize Window::drawableSize() const {
    ScreenSize s;
    if (window_) SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    if (s.width <= 0 || s.height <= 0) s = {};
    return s;
}

void Window::present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::bindContext() {
    if (window_) SDL_GL_MakeCurrent(window_, context_);
}

void Window::unbindContext() {
    if (window_) SDL_GL_MakeCurrent(window_, nullptr);
}

void Window::beforeFrame() {
    if (!window_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested_ = true;
        if (std::optional<bool> focused = focusAfter(event)) world_.service<AppFocus>().setFocused(*focused);
        // A listener must not add another from here, as growing the vector would invalidate this
        // loop.
        for (const Listener& l : listeners_) l(event);
    }
}

}  // namespace eng
