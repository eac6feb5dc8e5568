// Level 2's cut-scene as the objective shows it: the film plays its minute through its
// clips' events without a warning, the camera holds its opening shot, the door is blown
// off into the street, the soldier falls and is taken away, and the boy runs in and freezes.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/templates.h"
#include "support/test_world.h"

TEST(CutSceneFilm, PlaysItsMinuteAsWritten) {
    testing_support::TestWorld t;
    std::vector<std::string> problems;
    const eng::SceneObject* prototype = t.world().service<eng::Templates>().prototype("cutscenes/mission1", problems);
    for (const auto& p : problems) ADD_FAILURE() << p;
    ASSERT_NE(prototype, nullptr);
    eng::SceneObject& film = t.scene("Level").addRoot(eng::copyTree(*prototype));
    film.setActive(true);
    eng::SceneObject& camera = *film.find("CutCamera");
    eng::SceneObject& boy = *film.find("Boy");
    eng::SceneObject& door = *film.find("Door");
    const eng::Vec3 opening = camera.transform().position();
    const eng::Vec3 doorAt = door.transform().position();

    t.run(19.5);
    EXPECT_NEAR(distance(camera.transform().position(), opening), 0, 1e-3f) << "the opening shot holds";
    EXPECT_NE(film.find("SoldierScene/Soldier"), nullptr);
    EXPECT_NEAR(distance(door.transform().position(), doorAt), 0, 1e-3f) << "the door still hangs";
    t.run(5);
    EXPECT_GT(distance(camera.transform().position(), opening), 1) << "then the camera flies";
    EXPECT_TRUE(boy.activeSelf());
    EXPECT_TRUE(film.find("SoldierScene")->getComponent<eng::Animator>()->isInState("die"));
    t.run(6);
    EXPECT_GT(door.transform().position().z - doorAt.z, 4) << "blown out into the street";
    EXPECT_LT(door.transform().position().y, 0.5f) << "and fallen";
    t.run(14);
    auto* boyAnim = boy.getComponent<eng::Animator>();
    EXPECT_EQ(boyAnim->speed, 0) << "the boy froze where he stopped";
    EXPECT_TRUE(boyAnim->getBool("start2"));
    t.run(12);  // 56 s in, when the objective hides the film
    EXPECT_EQ(film.find("SoldierScene/Soldier"), nullptr) << "taken away seven seconds after he lay still";
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(t.log().count(eng::LogLevel::Warn), 0u);
}
