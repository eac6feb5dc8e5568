// The training yard ("scene2") as a player reaches it: from a level's pause menu, a
// wave of zombies put down with the simpler guns, and the way back to the menu.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_query.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_taps.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_waves.h"
#include "game/gun/weapon.h"
#include "game/player/look.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

// Empty while no scene is active, so a comparison fails cleanly instead of reading through null.
std::string sceneName(TestWorld& t) { return t.world().activeScene() ? t.world().activeScene()->name() : ""; }

// The nearest enemy still standing, or null.
Enemy_Health* nearestStanding(eng::Vec3 from) {
    // Enemies already put down can still be among the enabled ones, so the dead are skipped by
    // their flag; otherwise the aim would stay on a body.
    Enemy_Health* best = nullptr;
    for (Enemy_Health* e : eng::enabledInScenes<Enemy_Health>(eng::World::current())) {
        if (e->dead || !e->object().activeInHierarchy()) continue;
        if (!best || eng::distance(e->transform().position(), from) < eng::distance(best->transform().position(), from)) best = e;
    }
    return best;
}

// Turns the player's look components onto the enemy's chest, as the mouse would.
void aimAt(const Enemy_Health& enemy) {
    playerrotate& body = *eng::enabledInScenes<playerrotate>(eng::World::current()).at(0);
    camerarotate& head = *eng::enabledInScenes<camerarotate>(eng::World::current()).at(0);
    eng::Vec3 eye = head.transform().position();
    eng::Vec3 to = enemy.transform().position() + eng::Vec3{0, 1.3f, 0} - eye;
    // Yaw is 0 along +z and grows towards +x, so a target as far along x as along z lies at 45
    // degrees. Pitch is positive for a target above the eye.
    float yaw = std::atan2(to.x, to.z) * eng::kRadToDeg;
    float pitch = std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * eng::kRadToDeg;
    // The remainder gives the shortest signed turn: with the body at 350 and the target at 10, the
    // plain difference of -340 becomes 20.
    float off = std::remainder(yaw - body.transform().eulerAngles().y, 360.0f);
    // The body's angle is a running total, so the turn is added; the head's pitch is set outright.
    body.rotationX += off;
    head.rotationY = pitch;
}

}  // namespace

TEST(TrainingYard, IsReachedFromALevelsPauseMenuAWaveFallsToTheSimplerGunAndItLeadsBackToTheMenu) {
    TestWorld t;
    Preferences& prefs = Preferences::Instance();
    // Saved before the level loads, and read back at the end to show what the visit changed.
    prefs.Level(1);
    prefs.LevelUnlock(2);
    prefs.Cash(75);
    prefs.TotalAmmo(300);
    ASSERT_TRUE(eng::Scenes::loadNow("GamePlay"));
    t.frames(5);
    t.input().tapKey(eng::Key::Escape);
    t.frames(2);
    ASSERT_EQ(eng::Time::timeScale(), 0);
    // Despite the operation's name, this entry of the level's pause menu leads to the training
    // yard, as the scene check below shows.
    ASSERT_TRUE(eng::ui::tapButton(t.world(), "op:quitButtonPressed"));
    t.frames(3);
    ASSERT_EQ(sceneName(t), "scene2");
    // The pause had stopped time; the yard must set it running again, or the fight below would
    // stand still.
    EXPECT_EQ(eng::Time::timeScale(), 1);
    ASSERT_TRUE(Weapon::Instance);
    EXPECT_EQ(Weapon::Instance->TotalAmmo, 300);

    EnemyWaves& waves = *eng::enabledInScenes<EnemyWaves>(eng::World::current()).at(0);
    t.run(0.5);
    // The goal is relative, since the counter need not start at 0: with 2 kills counted and 6
    // enemies present it is 8.
    const int firstWave =
        Enemy_Health::KillsCounter + static_cast<int>(eng::enabledInScenes<Enemy_Health>(eng::World::current()).size());
    ASSERT_GT(firstWave, 0);
    t.input().hold("Fire1");
    // Aims anew every tenth of a second with the trigger held throughout. The limit of 120 game
    // seconds turns a wave that never falls into a failed check below, not an endless loop.
    for (double waited = 0; waited < 120 && Enemy_Health::KillsCounter < firstWave; waited += 0.1) {
        eng::Vec3 eye = Weapon::Instance->transform().position();
        if (Enemy_Health* target = nearestStanding(eye)) aimAt(*target);
        if (Weapon::Instance->Ammo <= 0) t.input().tapKey(eng::Key::R);
        t.run(0.1);
    }
    t.input().release("Fire1");
    ASSERT_GE(Enemy_Health::KillsCounter, firstWave);
    // Leaves time for the next wave to be counted after the last kill.
    t.run(5);
    EXPECT_EQ(waves.wave, 2);

    // The guns spent the saved reserve; nothing else of the saved progress moved.
    EXPECT_LT(prefs.TotalAmmo(), 300);
    EXPECT_EQ(prefs.Cash(), 75);
    EXPECT_EQ(prefs.Level(), 1);
    EXPECT_EQ(prefs.LevelUnlock(), 2);

    t.input().tapKey(eng::Key::Escape);
    t.frames(2);
    ASSERT_TRUE(eng::ui::tapButton(t.world(), "op:btn_MainMenu"));
    t.run(1);
    EXPECT_EQ(sceneName(t), "MainMenu");
    // Goes through the lines one by one, so that a failure prints the text of the error and not
    // just a count.
    for (const auto& line : t.log().lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
}
