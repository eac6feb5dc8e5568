#pragma once
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/image.h"

namespace rotline {

// The settings page: tabs that each show one group of options, "reset to defaults", and a
// way back to whatever screen opened it.
class SettingsPage : public eng::Component {
public:
    std::vector<eng::Ref<eng::SceneObject>> pages;
    std::vector<eng::Ref<eng::ui::Image>> tabs;  // the tab of each page, lit while it shows
    eng::Ref<eng::SceneObject> returnTo;         // hidden by Open, shown again by Back
    eng::Color tabColor{0.2f, 0.2f, 0.22f, 0.95f};
    eng::Color shownTabColor{0.47f, 0.07f, 0.05f, 0.95f};
    int page = 0;

    void onEnable() override { ShowPage(page); }
    void ShowPage(int index);
    void ResetToDefaults();
    void Open();
    void Back();

    static void describe(eng::Describe<SettingsPage>& d) {
        d.field("pages", &SettingsPage::pages)
            .field("tabs", &SettingsPage::tabs)
            .field("returnTo", &SettingsPage::returnTo)
            .field("tabColor", &SettingsPage::tabColor)
            .field("shownTabColor", &SettingsPage::shownTabColor)
            .field("page", &SettingsPage::page)
            .op("ShowPage", &SettingsPage::ShowPage)
            .op("ResetToDefaults", &SettingsPage::ResetToDefaults)
            .op("Open", &SettingsPage::Open)
            .op("Back", &SettingsPage::Back);
    }
};

}  // namespace rotline
