/*
 * Shared helpers that load the menu and turn a scene path into an object, a label's text or a
 * button, each lookup going through at().
 */
#include "menu_test.h"

#include "game/ads/ads_initializer.h"
#include "game/ads/ammo_rewards.h"
#include "game/ads/brantlow_games_sdk.h"

namespace testing_support {

void MenuTest::addAdKit() {
    eng::SceneObject& kit = t.world().createObject("AdKit");
    kit.addComponent<rotline::AdsInitializer>().androidGameId = "test";
    kit.addComponent<rotline::BrantlowGamesSdk>();
    kit.addComponent<rotline::AmmoRewards>();
    // Lets the kit outlive the scene switch when a test adds it before loading the menu.
    t.world().keepAcrossLoads(kit);
}

void MenuTest::loadMenu() {
    ASSERT_TRUE(eng::Scenes::loadNow("MainMenu"));
    t.frames(1);
}

eng::SceneObject& MenuTest::at(const std::string& path) const {
    eng::SceneObject* o = t.world().find(path);
    // Names the missing path in the failure, where a null pointer would only crash the caller.
    if (!o) throw std::runtime_error("nothing at " + path);
    return *o;
}

std::string MenuTest::text(const std::string& path) const { return at(path).getComponent<eng::ui::Text>()->text; }

eng::ui::Button& MenuTest::button(const std::string& path) const { return *at(path).getComponent<eng::ui::Button>(); }

}  // namespace testing_support
