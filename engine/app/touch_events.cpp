/*
 * Listens to the window's events and turns each finger into a numbered pointer for the router. The
 * number is chosen at finger down, kept for its drags and dropped at release.
 */
#include "engine/app/touch_events.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>

#include "engine/app/window.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/touch_controls.h"

namespace eng {

void forwardTouches(World& world) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    auto ids = std::make_shared<std::map<SDL_FingerID, int>>();
    world.service<Window>().addListener([&world, ids](const SDL_Event& e) {
        if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERMOTION && e.type != SDL_FINGERUP) return;
        ScreenSize s = world.service<Window>().drawableSize();
        // SDL reports touch positions as fractions of the window, so 0.5 across 1280 pixels
        // becomes 640.
        Vec2 at{e.tfinger.x * static_cast<float>(s.width), e.tfinger.y * static_cast<float>(s.height)};
        auto& router = world.service<ui::PointerRouter>();
        if (e.type == SDL_FINGERDOWN) {
            world.service<ui::TouchMode>().touched();
            // The lowest free number is taken: with 1 and 3 down, a new finger gets 2.
            int id = 1;
            while (std::any_of(ids->begin(), ids->end(), [id](const auto& p) { return p.second == id; })) ++id;
            (*ids)[e.tfinger.fingerId] = id;
            router.press(id, at);
            return;
        }
        auto it = ids->find(e.tfinger.fingerId);
        // Moves and lifts of a finger with no recorded press are dropped.
        if (it == ids->end()) return;
        if (e.type == SDL_FINGERMOTION) {
            router.drag(it->second, at);
        } else {
            router.release(it->second, at);
            ids->erase(it);
        }
    });
}

}  // namespace eng
