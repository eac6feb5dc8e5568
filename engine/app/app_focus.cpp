/*
 * Keeps the focus state. focusAfter translates an SDL event to gained, lost or no change, and
 * setFocused acts on a change by muting or unmuting Audio and counting losses.
 */
#include "engine/app/app_focus.h"

#include <SDL.h>

#include "engine/audio/audio.h"
#include "engine/input/input.h"

namespace eng {

void AppFocus::setFocused(bool focused) {
    // When a minimise follows a lost focus, this makes the two count as one loss.
    if (focused_ == focused) return;
    focused_ = focused;
    if (!focused) ++losses_;
    world_.service<Audio>().setMuted(!focused);
}

int AppFocus::losses() const {
    const Input* input = world_.findService<Input>();
    return losses_ + (input ? input->devicesLost() : 0);
}

std::optional<bool> focusAfter(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND: return false;
        case SDL_APP_DIDENTERFOREGROUND: return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: return false;
                case SDL_WINDOWEVENT_FOCUS_GAINED: return true;
                default: return std::nullopt;
            }
        default: return std::nullopt;
    }
}

}  // namespace eng
