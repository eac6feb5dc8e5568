#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/content/paths.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/arsenal/damage_zones.h"
#include "game/arsenal/flamethrower.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

namespace {

using nlohmann::json;

json read(const std::filesystem::path& relative) {
    std::ifstream file(eng::contentDir() / relative);
    return json::parse(file);
}

json catalogue() { return read("data/weapons.json"); }

std::string figure(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", rate);
    return text;
}

// The menu's tiles, detail pages, figures and prices follow the weapon catalogue.
TEST(WeaponCatalogue, TheMainMenuShowsEveryWeaponAsTheCatalogueHasIt) {
    const json weapons = catalogue();
    ASSERT_GE(weapons.size(), 17u);
    testing_support::TestWorld t;
    ASSERT_TRUE(eng::Scenes::loadNow("MainMenu"));
    auto text = [&](const std::string& path) { return t.world().find(path)->getComponent<eng::ui::Text>()->text; };
    for (const auto& w : weapons) {
        const std::string id = w["id"];
        const int n = rotline::Preferences::ShopWeaponNumber(id);
        const std::string detail = "/Canvas/panel_weapons/Details/Detail" + std::to_string(n);
        SCOPED_TRACE(id);
        ASSERT_GE(n, 0);
        ASSERT_NE(t.world().find("/Canvas/panel_weapons/Tiles/" + std::to_string(n)), nullptr);
        EXPECT_EQ(text(detail + "/Name"), w["name"]);
        EXPECT_EQ(text(detail + "/Damage"), "Damage  " + std::to_string(w["damage"].get<int>()));
        EXPECT_EQ(text(detail + "/FireRate"), "Fire rate  " + figure(w["fireRate"]) + "/s");
        EXPECT_EQ(text(detail + "/Clip"), "Clip  " + std::to_string(w["clip"].get<int>()));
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

// The in-level weapon panel names each slot as the shop does.
TEST(WeaponCatalogue, TheWeaponPanelNamesEachWeaponAsTheShopDoes) {
    const json weapons = catalogue();
    std::vector<std::string> names;
    std::function<void(const json&)> walk = [&](const json& o) {
        if (o.is_object()) {
            if (o.contains("weaponNames")) names = o["weaponNames"].get<std::vector<std::string>>();
            for (const auto& [key, value] : o.items()) walk(value);
        } else if (o.is_array()) {
            for (const auto& value : o) walk(value);
        }
    };
    walk(read("templates/player/player.json"));
    ASSERT_GE(names.size(), weapons.size() + 2);
    for (const auto& w : weapons)
        EXPECT_EQ(names.at(static_cast<std::size_t>(rotline::Preferences::ShopWeaponNumber(w["id"]))), w["name"]);
    EXPECT_EQ(names[18], "Knife");
}

// What the player holds in each slot of the rig: the weapon's template and its firearm component.
struct Held {
    json weapon;
    json firearm;
};

Held held(const std::string& id) {
    const json rig = read("templates/player/player.json");
    std::string templateName;
    std::function<void(const json&)> walk = [&](const json& o) {
        if (o.value("name", "") == id && o.contains("template")) templateName = o["template"];
        for (const auto& child : o.value("children", json::array())) walk(child);
    };
    walk(rig);
    Held h{read("templates/" + templateName + ".json"), {}};
    for (const auto& c : h.weapon["components"])
        if (c["type"] != "Animation") h.firearm = c;
    return h;
}

// The file a reference such as "clip:NAME" or "template:NAME" names.
json referenced(const json& reference, const std::string& kind, const std::string& folder) {
    return read(folder + "/" + reference.get<std::string>().substr(kind.size() + 1) + ".json");
}

json componentOf(const json& object, const std::string& type) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return c;
    return {};
}

double clipSeconds(const json& reference) { return referenced(reference, "clip", "anim/clips")["length"]; }

// One fire cycle: the fire clip at its speed, with the pump or bolt of the members that
// work one between shots, and the reload of a launcher that holds one round.
double secondsPerShot(const json& f) {
    const std::string member = f["type"];
    // A flamethrower's shots are its flames; a bow draws first; a bottle or a charge goes
    // with its whole throw or placement and detonation, and the next comes with a reload.
    if (member == "flamethrower") return 1 / rotline::flamethrower::kFlameEmission;
    if (member == "molotov") return clipSeconds(f["fireAnim"]) + clipSeconds(f["reloadAnim"]);
    if (member == "remoter") return clipSeconds(f["placeAnim"]) + clipSeconds(f["fireAnim"]) + clipSeconds(f["readyAnim"]);
    if (member == "chainsaw") return 1;  // its blade's damage is told per second
    if (f.contains("fireSounds"))
        return clipSeconds(f[member == "flashlight" ? "fireAnims" : "fireAnimsA"][0]) / f.value("fireAnimSpeed", 1.1);
    const json& fire = member == "akimboShooter" ? f["fireAnim1"] : f["fireAnim"];
    double seconds = clipSeconds(fire) / f.value("fireAnimSpeed", 1.1);
    if (member == "shotgun" || member == "blaster") seconds = clipSeconds(fire) + clipSeconds(f["pumpAnim"]);
    if (member == "sniper") seconds = clipSeconds(fire) + clipSeconds(f["ejectshellAnim"]);
    if (f["currentammo"] == 1) seconds += clipSeconds(f["reloadAnim"]);
    if (member == "bow") seconds += clipSeconds(f["aimAnim"]);
    return seconds;
}

// A hit-scan weapon's damage is that of its rays; a launcher's, that of its explosion; a
// chainsaw's, that of its blade.
int damagePerShot(const json& f, const json& weapon) {
    const std::string member = f["type"];
    if (member == "chainsaw")
        for (const auto& part : weapon["children"])
            for (const auto& c : part.value("components", json::array()))
                if (c["type"] == "triggerdamage") return c["damage"];
    if (f.contains("fireSounds")) return f["damage"];  // a swung weapon
    if (member == "flamethrower") return static_cast<int>(rotline::flamedamage::kDamage);
    if (member == "bow" || member == "crossbow")
        return componentOf(referenced(f["projectile"], "template", "templates"), "arrow")["damage"];
    if (member == "molotov") {
        const json bottle = componentOf(referenced(f["projectile"], "template", "templates"), "molotovcocktail");
        return componentOf(referenced(bottle["explosion"], "template", "templates"), "triggerdamage")["damage"];
    }
    if (member == "remoter") {
        const json bomb = componentOf(referenced(f["bombprefab"], "template", "templates"), "remotebomb");
        return componentOf(referenced(bomb["explosion"], "template", "templates"), "explosionForce")["damage"];
    }
    if (f.contains("projectilecount"))
        return static_cast<int>(std::lround(f["damage"].get<double>() * f["projectilecount"].get<int>()));
    const json launched = referenced(f["projectile"], "template", "templates");
    for (const auto& c : launched["components"]) {
        if (c["type"] != "rocket") continue;
        const json explosion = referenced(c["explosion"], "template", "templates");
        for (const auto& e : explosion["components"])
            if (e["type"] == "explosionForce") return e["damage"];
    }
    return -1;
}

TEST(WeaponCatalogue, SaysWhatEachWeaponInTheRigDoes) {
    for (const auto& w : catalogue()) {
        SCOPED_TRACE(w["name"].get<std::string>());
        const Held h = held(w["id"]);
        ASSERT_FALSE(h.firearm.is_null());
        EXPECT_EQ(h.firearm["type"], w["member"]);
        EXPECT_EQ(h.firearm.value("currentammo", 0), w["clip"]);
        EXPECT_EQ(damagePerShot(h.firearm, h.weapon), w["damage"]);
        EXPECT_NEAR(1 / secondsPerShot(h.firearm), w["fireRate"].get<double>(), 0.051);
    }
}

}  // namespace
