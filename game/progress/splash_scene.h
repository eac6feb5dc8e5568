#pragma once
#include "engine/core/describe.h"

namespace rotline {

// The opening scene: the first-run grant, then the main menu after five seconds.
class SplashScene : public eng::Component {
public:
    void onStart() override;

    static void describe(eng::Describe<SplashScene>&) {}

private:
    eng::Sequence moveToMenu();
};

}  // namespace rotline
