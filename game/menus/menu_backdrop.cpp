#include "game/menus/menu_backdrop.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/templates.h"

namespace rotline {

void MenuBackdrop::onStart() {
    place();
    std::vector<std::string> problems;
    const eng::SceneObject* prototype = eng::World::current().service<eng::Templates>().prototype(level, problems);
    if (!prototype) {
        for (const std::string& p : problems) eng::logError("backdrop: [" + level + "] " + p);
        return;
    }
    auto looks = eng::copyTree(*prototype, [](const eng::Component& c) {
        return dynamic_cast<const eng::MeshRenderer*>(&c) || dynamic_cast<const eng::Light*>(&c) ||
               dynamic_cast<const eng::RenderSettings*>(&c);
    });
    // A level is stored switched off until its manager starts it.
    looks->setActive(true);
    object().scene()->addRoot(std::move(looks));
}

void MenuBackdrop::onFrame() {
    elapsed_ += eng::Time::unscaledDeltaTime();
    place();
}

// There and back, easing at either end, so the drift never seems to stop or jolt.
void MenuBackdrop::place() {
    const float phase = seconds > 0 ? elapsed_ / seconds : 0;
    const float along = 0.5f - 0.5f * std::cos(phase * 2 * std::numbers::pi_v<float>);
    transform().setPosition(eng::lerp(from, to, along));
    transform().lookAt(target);
}

}  // namespace rotline
