/*
 * Loads "GamePlay" in the background while a bar fills, then lets the switch happen. onStart()
 * creates the load that Load() and Complete() both rely on, so it has to run first.
 */
#include "game/menus/loading_scene.h"

#include "engine/ui/image_tweens.h"

namespace rotline {

void LoadingScene::onStart() {
    eng::Time::setTimeScale(1);
    async = eng::Scenes::loadAsync("GamePlay");
    if (!innerbar) {
        async->setAllowSwitch(true);
        return;
    }
    Load();
}

void LoadingScene::Load() {
    // Tween callbacks may outlive this component when the scene goes, hence the handle.
    eng::Ref<LoadingScene> self(this);
    float progress = async->progress();
    if (progress >= eng::SceneManager::kHeldProgress) {
        eng::ui::tweenFill(*innerbar, 1, 5).onComplete([self] {
            if (self) self->invoke("Complete", self->wait);
        });
    } else {
        // Load() runs again 0.5 after this tween ends, polling until the held mark is reached.
        eng::ui::tweenFill(*innerbar, progress, 1).onComplete([self] {
            if (self) self->invoke("Load", 0.5f);
        });
    }
}

void LoadingScene::Complete() {
    if (!blackscreen) {
        async->setAllowSwitch(true);
        return;
    }
    blackscreen->object().setActive(true);
    // The callback shares ownership of the load, so it needs no live component.
    auto load = async;
    eng::ui::tweenAlpha(*blackscreen, 1, 1).onComplete([load] { load->setAllowSwitch(true); });
}

}  // namespace rotline
