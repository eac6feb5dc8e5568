#pragma once
// Whether the game has the player: its window focused and not minimised, the app in
// the foreground. Without them the game is muted; a level pauses itself on a loss, and
// on the loss of the gamepad in use.
#include <optional>

#include "engine/core/world.h"

union SDL_Event;

namespace eng {

class AppFocus : public Service {
public:
    explicit AppFocus(World& world) : world_(world) {}

    void setFocused(bool focused);
    bool focused() const { return focused_; }
    // Losses so far, of the focus or of the device in use, so that a reader polling once
    // a frame misses none, however short.
    int losses() const;

private:
    World& world_;
    bool focused_ = true;
    int losses_ = 0;
};

// What an event of the window or the app says of the focus, if anything.
std::optional<bool> focusAfter(const SDL_Event& event);

}  // namespace eng
