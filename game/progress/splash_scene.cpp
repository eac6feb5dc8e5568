/*
 * Grants the starting cash and ammo on the first run, then opens the menu.
 */
#include "game/progress/splash_scene.h"

#include "engine/scene/scene_manager.h"
#include "game/progress/preferences.h"

namespace rotline {

void SplashScene::onStart() {
    Preferences& prefs = Preferences::Instance();
    if (prefs.FirstReward() == 0) {
        prefs.Cash(100);
        prefs.TotalAmmo(200);
        // Set last: a crash before this line repeats the grant, which assigns fixed amounts.
        prefs.FirstReward(1);
    }
    startSequence(moveToMenu());
}

eng::Sequence SplashScene::moveToMenu() {
    co_await eng::wait(5);
    eng::Scenes::load("MainMenu");
}

}  // namespace rotline
