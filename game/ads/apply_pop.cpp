/*
 * Checks each frame until MainPop has pictures, then starts one rotation on this object's Image.
 */
#include "game/ads/apply_pop.h"

#include "game/ads/main_pop.h"

namespace rotline {

void ApplyPop::onFrame() {
    MainPop* pop = MainPop::Instance.get();
    if (!pop || !pop->completed || yes) return;
    pop->startSequence(pop->StartPopUp(eng::Ref<eng::ui::Image>(getComponent<eng::ui::Image>())));
    yes = true;
}

}  // namespace rotline
