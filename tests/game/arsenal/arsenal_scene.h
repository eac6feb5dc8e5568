#pragma once
// A test world with its own content folder, so the weapons' templates can be written
// by the test, and helpers for the walls and enemies they shoot at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/paths.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/scene/templates.h"
#include "game/enemies/enemy_master.h"
#include "game/enemies/enemy_take_damage.h"
#include "support/test_world.h"

namespace arsenal_test {

// Hears the named message "Damage" and the damage an enemy hub passes on.
struct HitLog : eng::Component {
    std::vector<float> damage;
    std::vector<int> enemyDamage;

    void Damage(float amount) { damage.push_back(amount); }
    void hurt(int amount) { enemyDamage.push_back(amount); }
    void onEnable() override {
        if (auto* hub = getComponent<rotline::Enemy_Master>()) hub->EventEnemyDeductHealth.subscribe(this, &HitLog::hurt);
    }

    static void describe(eng::Describe<HitLog>& d) { d.op("Damage", &HitLog::Damage); }
};

class ArsenalScene : public ::testing::Test {
protected:
    ArsenalScene() { t.world().service<eng::ContentFolder>().dir = content_.path(); }

    // A template "arsenal/NAME" holding `json` (an object's keys).
    eng::TemplateRef writeTemplate(const std::string& name, const std::string& json = "{}") {
        std::filesystem::path file = content_.path() / "templates" / "arsenal" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
        return eng::TemplateRef{"arsenal/" + name};
    }

    // A 4 × 4 box facing the origin across `distance` units of the +z axis.
    eng::SceneObject& wall(float distance, const std::string& tag = "Untagged", const std::string& name = "Wall",
                           eng::Transform* parent = nullptr) {
        eng::SceneObject& o = t.object(name, parent);
        o.tag = tag;
        o.transform().setPosition({0, 0, distance + 0.5f});
        o.addComponent<eng::BoxCollider>().size = {4, 4, 1};
        return o;
    }

    // An enemy body: the hub, its damage receiver and a log of what reaches the hub.
    eng::SceneObject& enemy(eng::Vec3 at, const std::string& tag = "Enemy", bool withReceiver = true) {
        eng::SceneObject& o = t.object("Zombie");
        o.tag = tag;
        o.transform().setPosition(at);
        o.addComponent<rotline::Enemy_Master>();
        if (withReceiver) o.addComponent<rotline::Enemy_TakeDamage>();
        o.addComponent<eng::CapsuleCollider>();
        o.addComponent<HitLog>();
        return o;
    }

    static std::vector<eng::SceneObject*> named(const eng::SceneObject& parent, const std::string& name) {
        std::vector<eng::SceneObject*> out;
        for (std::size_t i = 0; i < parent.transform().childCount(); ++i)
            if (parent.transform().child(i).object().name == name) out.push_back(&parent.transform().child(i).object());
        return out;
    }

    std::vector<eng::SceneObject*> roots(const std::string& name) {
        std::vector<eng::SceneObject*> out;
        for (const auto& root : t.scene().roots())
            if (root->name == name) out.push_back(root.get());
        return out;
    }

    testing_support::TempDir content_;
    testing_support::TestWorld t;
};

}  // namespace arsenal_test
