/*
 * Ends the game on the frame the quit button goes down; restart() loads its scene only when
 * called.
 */
#include "game/arsenal/game_control.h"

#include "engine/app/quit.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"

namespace rotline {

void gamecontrol1::onFrame() {
    if (eng::Input::current().buttonDown("Quit")) eng::quitApplication();
}

void gamecontrol1::restart() { eng::Scenes::load("corridors"); }

}  // namespace rotline
