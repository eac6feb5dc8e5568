#include "engine/app/standard_services.h"

#include "engine/anim/animations.h"
#include "engine/anim/tweens.h"
#include "engine/app/window.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics_world.h"
#include "engine/render/overlay.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_service.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_painter.h"

namespace eng {

void installStandardServices(World& world) {
    world.service<Settings>();
    world.service<Window>();  // closed until opened; pumps events ahead of input
    world.service<Input>().addSource(std::make_unique<ui::TouchSource>(world));
    world.service<ui::TouchMode>();
    world.service<ui::PointerRouter>();  // right after input, so taps land before the frame's steps
    world.service<ui::FocusNavigator>();
    world.service<PhysicsWorld>();
    // Sparks, blood and shells' dust stop where they meet the level's colliders.
    world.service<ParticleCollision>().collisionQuery = [](Vec3 from, Vec3 to) -> SceneObject* {
        RaycastHit hit;
        return Physics::linecast(from, to, hit) ? &hit.transform->object() : nullptr;
    };
    world.service<Animations>();
    world.service<Audio>();
    world.service<Tweens>();
    world.service<OverlayPass>();
    world.service<Renderer>();
    ui::addUiPass(world);
    world.service<SceneManager>();
    world.service<Navigation>();
}

}  // namespace eng
