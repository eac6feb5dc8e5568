/*
 * Shows one options page at a time, lights its tab, and swaps the whole screen with the one named
 * in `returnTo`.
 */
#include "game/menus/settings_page.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "game/progress/player_options.h"

namespace rotline {

void SettingsPage::ShowPage(int index) {
    if (pages.empty()) return;
    // With three pages, 5 becomes 2 and -1 becomes 0. The empty check comes first because the
    // upper bound would otherwise be -1, below the lower one, which std::clamp does not allow.
    page = std::clamp(index, 0, static_cast<int>(pages.size()) - 1);
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages.at(i)) pages.at(i)->setActive(static_cast<int>(i) == page);
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs.at(i)) tabs.at(i)->color = static_cast<int>(i) == page ? shownTabColor : tabColor;
}

void SettingsPage::ResetToDefaults() { PlayerOptions::current().resetToDefaults(); }

void SettingsPage::Open() {
    if (returnTo) returnTo->setActive(false);
    object().setActive(true);
}

void SettingsPage::Back() {
    object().setActive(false);
    if (returnTo) returnTo->setActive(true);
}

}  // namespace rotline
