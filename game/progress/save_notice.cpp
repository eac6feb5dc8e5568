/*
 * Shows or hides its own object once, at start, by whether settings can be saved.
 */
#include "game/progress/save_notice.h"

#include "engine/core/scene_object.h"
#include "engine/store/settings_service.h"

namespace rotline {

void SaveNotice::onStart() { object().setActive(!eng::Settings::current().canSave()); }

}  // namespace rotline
