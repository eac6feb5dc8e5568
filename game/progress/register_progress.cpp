#include "game/progress/register_progress.h"

#include "engine/core/registry.h"
#include "game/progress/black_screen.h"
#include "game/progress/dont_destroy_on_load.h"
#include "game/progress/fading.h"
#include "game/progress/preferences.h"
#include "game/progress/solo_mo_effect.h"

namespace rotline {

void registerProgressComponents(eng::Registry& registry) {
    registry.add<SoloMoEffect>("SoloMoEffect");
    registry.add<BlackScreen>("BlackScreen");
    registry.add<DontDestroyOnLoad>("DontDestroyOnLoad");
    registry.add<Fading>("Fading");
    registry.addReset([] {
        DontDestroyOnLoad::created = false;
        PreferencesReset::run();
    });
}

}  // namespace rotline
