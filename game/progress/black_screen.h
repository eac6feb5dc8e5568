#pragma once
#include "engine/core/describe.h"

namespace rotline {

// A black cover that lifts itself two seconds after it is shown and switches on its sound.
class BlackScreen : public eng::Component {
public:
    eng::Ref<eng::SceneObject> Audio;

    void onFrame() override { invoke("off", 2); }
    void off();

    static void describe(eng::Describe<BlackScreen>& d) { d.field("Audio", &BlackScreen::Audio).op("off", &BlackScreen::off); }
};

}  // namespace rotline
