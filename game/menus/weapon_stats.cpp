/*
 * Turns the weapon file into a catalogue of ready bar lengths once, at creation, then each frame
 * compares the weapon picked in the main menu with the equipped one. Both are looked up by weapon
 * number, and nothing is drawn unless both are in the catalogue. The order of the shares must
 * match the order of `bars`, as they are paired by index.
 */
#include "game/menus/weapon_stats.h"

#include <algorithm>
#include <cmath>

#include "engine/content/json_file.h"
#include "engine/content/paths.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/main_menu_ui.h"
#include "game/menus/name_number.h"
#include "game/progress/preferences.h"

namespace rotline {
namespace {

// Fire rates and clips span two orders of size, so their bars grow with the square root:
// a pistol's clip still shows beside a minigun's.
float share(float value, float most, bool root) {
    // A value above `most` fills the bar. Damage 75 of 150 gives 0.5 directly; a clip of 50 of 200
    // is 0.25, and its root makes 0.5.
    const float s = std::clamp(value / most, 0.f, 1.f);
    return root ? std::sqrt(s) : s;
}

}  // namespace

void WeaponStats::onCreate() {
    std::vector<std::string> errors;
    std::optional<nlohmann::json> weapons = eng::readJsonFile(eng::contentDir() / "data" / "weapons.json", errors);
    for (const std::string& e : errors) eng::logError("shop: " + e);
    // The catalogue then stays empty, and onFrame returns before it touches a label or bar.
    if (!weapons || !weapons->is_array()) return;
    for (const nlohmann::json& w : *weapons) {
        const int handling = w.value("handling", 0);
        const int number = Preferences::ShopWeaponNumber(w.value("id", ""));
        if (number < 0) continue;
        // A missing key counts as 0 or an empty name. If two entries share a number, the later one
        // replaces the earlier.
        catalogue_[number] = Figures{w.value("name", ""),
                                     {share(w.value("damage", 0.f), 150, false), share(w.value("fireRate", 0.f), 20, true),
                                      share(w.value("clip", 0.f), 200, true), share(static_cast<float>(handling), 10, false)},
                                     handling};
    }
}

void WeaponStats::onFrame() {
    const MainMenuUI* menu = MainMenuUI::instance.get();
    // Without a menu the number is -1, which is never in the catalogue because negative numbers
    // are skipped on loading.
    const int shown = menu ? nameAsNumber(menu->OldGunId) : -1;
    const int equipped = Preferences::WeaponNumber(Preferences::Instance().EquipWeaponId());
    if (!catalogue_.count(shown) || !catalogue_.count(equipped)) return;
    const Figures& it = catalogue_.at(shown);
    const Figures& held = catalogue_.at(equipped);
    handling->text = "Handling  " + std::to_string(it.handling);
    versus->text = shown == equipped ? "equipped" : "marks: your " + held.name;
    for (std::size_t i = 0; i < bars.size() && i < it.shares.size(); ++i) {
        const eng::Transform& bar = bars[i]->transform();
        const float mine = it.shares[i], theirs = held.shares[i];
        if (eng::Transform* fill = bar.find("Fill"))
            if (auto* image = fill->object().getComponent<eng::ui::Image>()) {
                image->setFillAmount(mine);
                // The small tolerance treats nearly equal floats as the same. A share of 0.6
                // against 0.5 takes `better`, the reverse `worse`.
                image->color = std::fabs(mine - theirs) < 1e-4f ? same : mine > theirs ? better : worse;
            }
        // The mark moves by the equipped weapon's share of the bar's width: 0.5 on a bar 300 wide
        // gives x = 150.
        if (eng::Transform* mark = bar.find("Mark"))
            if (auto* place = mark->object().getComponent<eng::ui::RectTransform>())
                place->anchoredPosition.x = theirs * bar.object().getComponent<eng::ui::RectTransform>()->sizeDelta.x;
    }
}

}  // namespace rotline
