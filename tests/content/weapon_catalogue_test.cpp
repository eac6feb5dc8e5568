#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/paths.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "support/test_world.h"

namespace {

// The menu's tiles, detail pages and prices follow the weapon catalogue.
TEST(WeaponCatalogue, TheMainMenuShowsEveryWeaponAtItsCataloguePrice) {
    std::ifstream file(eng::contentDir() / "data" / "weapons.json");
    nlohmann::json catalogue = nlohmann::json::parse(file);
    ASSERT_EQ(catalogue.size(), 17u);
    testing_support::TestWorld t;
    ASSERT_TRUE(eng::Scenes::loadNow("MainMenu"));
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const auto& w = catalogue[i];
        const std::string id = w["id"], detail = "/Canvas/panel_weapons/Details/Detail" + std::to_string(i);
        SCOPED_TRACE(id);
        EXPECT_EQ(id, "weapon" + std::to_string(i));
        ASSERT_NE(t.world().find("/Canvas/panel_weapons/Tiles/" + std::to_string(i)), nullptr);
        EXPECT_EQ(t.world().find(detail + "/Name")->getComponent<eng::ui::Text>()->text, w["name"]);
        EXPECT_NE(t.world().find(detail + "/Owned/" + id), nullptr);
        eng::SceneObject* buy = t.world().find(detail + "/" + id);
        if (w["price"] == 0) {
            EXPECT_EQ(buy, nullptr);
        } else {
            ASSERT_NE(buy, nullptr);
            EXPECT_EQ(buy->transform().child(0).object().name, std::to_string(w["price"].get<int>()));
        }
    }
}

}  // namespace
