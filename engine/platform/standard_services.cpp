/*
 * Requests the five standard services from the world one after another; the calls' order matters,
 * since the frame hooks follow it.
 */
#include "engine/platform/standard_services.h"

#include "engine/anim/tweens.h"
#include "engine/input/input.h"
#include "engine/render/overlay.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_service.h"

namespace eng {

void installStandardServices(World& world) {
    world.service<Settings>();
    world.service<Input>();
    world.service<Tweens>();
    world.service<OverlayPass>();
    world.service<SceneManager>();
}

}  // namespace eng
