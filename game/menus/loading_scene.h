/*
 * Declares a component that polls one scene load, with its timing and images set through
 * registered fields.
 */
#pragma once
#include <memory>

#include "engine/core/describe.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"

namespace rotline {

// Loads the gameplay scene behind a filling bar and an optional fade to black.
class LoadingScene : public eng::Component {
public:
    std::shared_ptr<eng::AsyncLoad> async;
    bool complete = false;
    int a = 0;
    eng::Ref<eng::ui::Image> innerbar;
    eng::Ref<eng::ui::Image> blackscreen;
    // Delay between the bar being full and Complete().
    float wait = 1;

    void onStart() override;
    void Load();
    void Complete();

    // The op names match the strings that Load() hands to invoke(), so they have to change
    // together.
    static void describe(eng::Describe<LoadingScene>& d) {
        d.field("complete", &LoadingScene::complete)
            .field("a", &LoadingScene::a)
            .field("innerbar", &LoadingScene::innerbar)
            .field("blackscreen", &LoadingScene::blackscreen)
            .field("wait", &LoadingScene::wait)
            .op("Load", &LoadingScene::Load)
            .op("Complete", &LoadingScene::Complete);
    }
};

}  // namespace rotline
