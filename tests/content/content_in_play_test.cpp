// Shipped content doing its work in a running level: every template copied into it,
// and every control of the player rig pressed once, without a single error line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/quit.h"
#include "engine/content/paths.h"
#include "engine/core/scene_query.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/touch_controls.h"
#include "game/arsenal/firearm.h"
#include "game/arsenal/raycastfire.h"
#include "game/arsenal/weaponselector.h"
#include "game/enemies/enemy_health.h"
#include "game/player/playercontroller.h"
#include "game/progress/preferences.h"
#include "support/briefing.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

// Writes the saved values first and loads the scene afterwards, so the level starts from them. The
// two bombs matter later: the grenade check throws one and expects one left.
void startLevel(TestWorld& t, int level) {
    Preferences& prefs = Preferences::Instance();
    prefs.Level(level);
    prefs.LevelUnlock(3);
    prefs.EquipWeaponId("weapon0");
    prefs.TotalAmmo(400);
    prefs.Bomb(2);
    ASSERT_TRUE(eng::Scenes::loadNow("GamePlay"));
    testing_support::closeBriefing(t);
}

// Both folders in one sorted list. The order carries through to the spawned templates, so a given
// template lands on the same grid spot whatever order the file system lists files in.
std::vector<std::filesystem::path> contentFiles() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(eng::contentDir() / folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Recurses through objects and arrays alike, so a reference is found at any depth. Only a
// "template" key with a string value counts, and the set folds repeated references into one.
void collectNested(const nlohmann::json& node, std::set<std::string>& names) {
    if (node.is_object()) {
        if (auto t = node.find("template"); t != node.end() && t->is_string()) names.insert(t->get<std::string>());
        for (const auto& [key, value] : node.items()) collectNested(value, names);
    } else if (node.is_array()) {
        for (const auto& value : node) collectNested(value, names);
    }
}

// Templates that are parts of a scene or of another template are created with what holds
// them (the gameplay scene holds the levels, the player rig and its guns); the others
// are what the game copies in while it runs.
std::vector<std::string> spawnedTemplates() {
    // Needs two passes: a template may be referenced by a file that sorts after it, so the set of
    // nested names must be complete before any name is kept.
    std::set<std::string> nested;
    for (const auto& file : contentFiles()) {
        std::ifstream in(file);
        collectNested(nlohmann::json::parse(in), nested);
    }
    std::vector<std::string> names;
    const auto root = eng::contentDir() / "templates";
    for (const auto& file : contentFiles()) {
        if (!file.string().starts_with(root.string())) continue;
        std::string name = std::filesystem::relative(file, root).replace_extension().generic_string();
        if (!nested.contains(name)) names.push_back(name);
    }
    return names;
}

}  // namespace

// The parameter is the level number handed to startLevel; the values come from the instantiation
// below, which also names the cases Level1 to Level3.
class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, RunsWithEveryTemplateCopiedIntoItWithoutAnErrorLine) {
    TestWorld t;
    startLevel(t, GetParam());
    t.run(3);
    // Where the level's own first enemy stands: on the navmesh, and away from the player.
    std::vector<Enemy_Health*> enemies = eng::enabledInScenes<Enemy_Health>(t.world());
    ASSERT_FALSE(enemies.empty());
    // Copied as a value before anything is spawned, so it stays usable even if that enemy moves or
    // is destroyed.
    const eng::Vec3 spot = enemies.front()->transform().position();
    const std::vector<std::string> spawned = spawnedTemplates();
    // Guards the filter itself: if nearly everything were taken for nested, the loop would copy
    // little and the test would pass without proving much.
    EXPECT_GT(spawned.size(), 10u);
    int placed = 0;
    for (const std::string& name : spawned) {
        SCOPED_TRACE(name);
        // Lays the copies out four to a row, one unit apart, with rows half a unit apart. The
        // seventh copy has placed = 6, giving x offset 6 % 4 = 2 and z offset 6 / 4 * 0.5 = 0.5;
        // the division must stay an integer one.
        eng::Vec3 at = spot + eng::Vec3{static_cast<float>(placed % 4), 0, static_cast<float>(placed / 4) * 0.5f};
        eng::instantiate(eng::TemplateRef{name}, at, eng::Quat::identity());
        ++placed;
    }
    t.run(4);
    t.expectNoErrorLines();

    // A trigger is an invisible volume: a shot that stopped on it would never reach the
    // zombie standing in a doorway or on a pickup.
    const raycastfire* gun = playercontroller::instance->object().getComponentInChildren<raycastfire>();
    ASSERT_NE(gun, nullptr);
    // Runs after the copies are in, so enabled triggers brought by spawned templates are checked
    // together with the level's own.
    for (const eng::Collider* c : eng::enabledInScenes<eng::Collider>(t.world())) {
        if (!c->isTrigger) continue;
        EXPECT_FALSE(gun->mask.contains(c->object().layer))
            << c->object().name << " on layer " << c->object().layer << " stops the player's shots";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevel, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// Each control as a player uses it, with what it must visibly do.
TEST(PlayerRig, EveryControlDoesItsWorkOnceWithoutAnErrorLine) {
    // The blocks share one world and run in order, so each lets go of its control and waits for
    // the rig to settle before the next begins. A block that left an axis set or the gun put away
    // would upset those after it.
    TestWorld t;
    startLevel(t, 1);
    t.run(2);
    playercontroller& player = *playercontroller::instance;
    weaponselector& selector = *player.getComponent<weaponselector>();
    eng::SceneObject& gun = *t.world().find("/playerController/Head/MainCamera/WeaponRoot/weapon0");
    Firearm& firearm = *gun.getComponent<Firearm>();
    eng::SceneObject& melee = *t.world().find("/playerController/Head/MainCamera/WeaponRoot/Melee");
    auto playerPosition = [&] { return player.transform().position(); };

    {
        SCOPED_TRACE("Vertical moves forward, Horizontal sideways");
        eng::Vec3 start = playerPosition();
        t.input().setAxis("Vertical", 1);
        t.run(0.6);
        // An axis keeps its value until it is set again, so it is zeroed before the position is
        // read and before the sideways move, which is measured from where this walk ended.
        t.input().setAxis("Vertical", 0);
        eng::Vec3 walked = playerPosition();
        EXPECT_GT((walked - start).length(), 0.5f);
        t.input().setAxis("Horizontal", 1);
        t.run(0.6);
        t.input().setAxis("Horizontal", 0);
        EXPECT_GT((playerPosition() - walked).length(), 0.5f);
        t.run(0.5);
    }
    {
        SCOPED_TRACE("Fire2 runs while moving forward");
        t.input().setAxis("Vertical", 1);
        t.input().hold("Fire2");
        t.run(0.6);
        EXPECT_TRUE(player.running);
        t.input().release("Fire2");
        t.input().setAxis("Vertical", 0);
        t.run(0.5);
        EXPECT_FALSE(player.running);
    }
    {
        SCOPED_TRACE("Mouse X turns the body");
        eng::Quat before = player.transform().rotation();
        t.input().setAxis("Mouse X", 1);
        t.run(0.3);
        t.input().setAxis("Mouse X", 0);
        EXPECT_GT(eng::angle(before, player.transform().rotation()), 1.0f);
    }
    {
        SCOPED_TRACE("Jump lifts the player");
        t.run(1.6);  // landing from the run's last step holds the next jump back
        float ground = playerPosition().y;
        t.input().hold("Jump");
        float highest = ground;
        // Tracks the peak frame by frame, since the player may already be falling again when the
        // loop ends. At 50 frames a second, 25 frames cover half a second.
        for (int i = 0; i < 25; ++i) {
            t.frames(1);
            highest = std::max(highest, playerPosition().y);
        }
        t.input().release("Jump");
        EXPECT_GT(highest, ground + 0.1f);
        t.run(1.5);
    }
    {
        SCOPED_TRACE("Crouch lowers and raises the player");
        // Crouch is a toggle: the first press must leave the player crouched after the key is up,
        // and the second must raise him.
        t.press("Crouch", 0.1);
        t.run(0.5);
        EXPECT_TRUE(player.crouching);
        t.press("Crouch", 0.1);
        t.run(0.5);
        EXPECT_FALSE(player.crouching);
    }
    {
        SCOPED_TRACE("Fire1 fires, Reload fills the clip again");
        // The clip size is the yardstick for both checks: below it after the shot, exactly equal
        // to it after the reload.
        const int full = firearm.clipSize;
        t.press("Fire1", 0.1);
        t.run(0.5);
        EXPECT_LT(firearm.currentammo, full);
        t.press("Reload", 0.1);
        t.run(3);
        EXPECT_EQ(firearm.currentammo, full);
    }
    {
        SCOPED_TRACE("Aim zooms in");
        t.input().hold("Aim");
        t.run(1.5);
        EXPECT_LT(eng::Camera::main()->fieldOfView, 55.0f);
        t.input().release("Aim");
        t.run(1.5);
    }
    {
        SCOPED_TRACE("Melee swings the knife and brings the gun back");
        t.press("Melee", 0.1);
        // Checked straight after the press, while the swing is still under way; two seconds later
        // the knife must be hidden and the gun back in hand.
        EXPECT_TRUE(melee.activeSelf());
        t.run(2);
        EXPECT_FALSE(melee.activeSelf());
        EXPECT_TRUE(gun.activeSelf());
        EXPECT_FALSE(firearm.retract);
    }
    {
        SCOPED_TRACE("ThrowGrenade spends one grenade");
        t.press("ThrowGrenade", 0.1);
        t.run(3);
        // Two were saved before the load and one is thrown, so one remains. The selector's count
        // and the saved preference are both checked because they must agree.
        EXPECT_EQ(selector.grenade, 1);
        EXPECT_EQ(Preferences::Instance().Bomb(), 1);
        EXPECT_TRUE(gun.activeSelf());
    }
    {
        SCOPED_TRACE("Inventory opens the weapon panel and closes it again");
        t.press("Inventory", 0.1);
        t.run(0.5);
        EXPECT_TRUE(selector.inventoryOn);
        t.press("Inventory", 0.1);
        t.run(1);
        EXPECT_FALSE(selector.inventoryOn);
        EXPECT_TRUE(gun.activeSelf());
    }
    t.expectNoErrorLines();
}

// The keys the controls table promises that are no weapon's: E at a house door, F10 in
// the showcase, and the touch run button.
TEST(PlayerRig, ActionSlidesAHouseDoorOpenAndShutAgain) {
    TestWorld t;
    startLevel(t, 1);
    t.run(1);
    eng::SceneObject& house = *t.world().find("/Level1/Houses/HouseSouth1");
    eng::Transform& leaf = t.world().find("/Level1/Houses/HouseSouth1/Door")->transform();
    // A copy of the closed position, in the house's own space. Both later checks measure from it:
    // more than 1.2 away when open, within 0.01 when shut again.
    const eng::Vec3 shut = leaf.localPosition();
    // Straight out from the door, on the pavement.
    playercontroller::instance->transform().setPosition(house.transform().transformPoint({0, 0.1f, -4.9f}));
    t.run(0.5);
    // One frame of holding is a single use of the door. The same press is repeated below to close
    // it, after 1.5 seconds for the slide to finish.
    t.input().hold("Action");
    t.frames(1);
    t.input().release("Action");
    t.run(1.5);
    EXPECT_GT((leaf.localPosition() - shut).length(), 1.2f);
    t.input().hold("Action");
    t.frames(1);
    t.input().release("Action");
    t.run(1.5);
    EXPECT_LT((leaf.localPosition() - shut).length(), 0.01f);
    t.expectNoErrorLines();
}

TEST(PlayerRig, QuitEndsTheShowcaseAndTheTouchRigHasARunButton) {
    {
        // Scoped so that the showcase world is torn down before the second world is built for the
        // level.
        TestWorld t;
        ASSERT_TRUE(eng::Scenes::loadNow("Showcase"));
        t.run(0.5);
        t.input().hold("Quit");
        t.frames(1);
        // Quitting is only recorded as a request on the world, which lets the test read it while
        // its own process carries on.
        EXPECT_TRUE(t.world().service<eng::QuitRequest>().requested());
    }
    TestWorld t;
    startLevel(t, 1);
    t.frames(2);
    eng::SceneObject* run = t.world().find("/TouchControlRig/TouchCanvas/TouchControls/Run");
    ASSERT_NE(run, nullptr);
    // The button must be bound to the same name the run check holds down, "Fire2", so touch and
    // keyboard reach one control.
    EXPECT_EQ(run->getComponent<eng::ui::TouchButton>()->button, "Fire2");
}
