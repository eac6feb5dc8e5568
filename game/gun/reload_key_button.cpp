/*
 * Listen arms the wait, and the next key press seen by onFrame ends it, storing the key unless it
 * is Escape. The label is rebuilt through Weapon::reloadKey, the same lookup the gun uses, so the
 * two agree.
 */
#include "game/gun/reload_key_button.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/store/settings_service.h"
#include "game/gun/weapon.h"

namespace rotline {

void ReloadKeyButton::onEnable() {
    // Enabling again drops a wait that was still pending.
    listening = false;
    showKey();
}

void ReloadKeyButton::Listen() {
    listening = true;
    label->text = "RELOAD: PRESS A KEY";
}

void ReloadKeyButton::onFrame() {
    if (!listening) return;
    std::optional<eng::Key> key = eng::Input::current().anyKeyDown();
    if (!key) return;
    listening = false;
    if (*key != eng::Key::Escape) {
        eng::StoredSettings& settings = eng::Settings::current();
        settings.setString(Weapon::kReloadKeySetting, eng::keyName(*key));
        settings.save();
        eng::logInfo("gun: reload key set to " + eng::keyName(*key));
    }
    showKey();
}

void ReloadKeyButton::showKey() { label->text = "RELOAD: " + eng::keyName(Weapon::reloadKey()); }

}  // namespace rotline
