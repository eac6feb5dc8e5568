/*
 * Checks the timed sequences of a mission: the objective's trigger with its fades, cut scene and
 * banners, and the camera, boy and soldier parts that play inside a cut scene. The objects are
 * built by hand in a test world; where a part needs its references from the start, its holder
 * stays inactive until they are set. Time is then run forward to just before and just after a step
 * is due, so a check fails if the step comes early or late. Everything is measured in game time,
 * which stands still at time scale 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/missions/cutscene.h"
#include "game/missions/missions_cube.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

// An objective's trigger with every object of its sequence, and a body that can be sent
// into the trigger with a tag of its own.
struct Objective : ::testing::Test {
    TestWorld t;
    MissionsCube* cube = nullptr;
    eng::Rigidbody* walker = nullptr;

    // shownObjects() reports names in this order, so the expected lists in the tests must keep to
    // it.
    static constexpr const char* kObjects[] = {"StartMission1", "Mission1Complete", "Fading", "fadeIn",   "FadeOut", "m1anim",
                                               "can",           "player",           "mcube",  "spotlight"};

    // Creates one object per reference and wires it to the cube. The name given as leftUnset keeps
    // its object but leaves the cube's reference null; the empty default matches no name, so
    // everything is wired.
    void build(const char* leftUnset = "") {
        eng::SceneObject& holder = t.object("Cube");
        // Inactive while it is being wired, so the cube does not start its sequence with
        // references still missing.
        holder.setActive(false);
        holder.addComponent<eng::BoxCollider>().isTrigger = true;
        cube = &holder.addComponent<MissionsCube>();
        using C = MissionsCube;
        // Pairs each object's name with a pointer to the member it fills, so one loop can create,
        // show or hide, and assign all ten.
        const std::pair<const char*, eng::Ref<eng::SceneObject> C::*> fields[] = {{"StartMission1", &C::StartMission1},
                                                                                  {"Mission1Complete", &C::Mission1Complete},
                                                                                  {"Fading", &C::Fading},
                                                                                  {"fadeIn", &C::fadeIn},
                                                                                  {"FadeOut", &C::FadeOut},
                                                                                  {"m1anim", &C::m1anim},
                                                                                  {"can", &C::can},
                                                                                  {"player", &C::player},
                                                                                  {"mcube", &C::mcube},
                                                                                  {"spotlight", &C::spotlight}};
        for (auto [name, field] : fields) {
            eng::SceneObject& o = t.object(name);
            // The play objects start visible, while the banners, fades and cut scene start hidden,
            // so a change in either direction can be seen.
            const bool startsShown = std::string(name) == "can" || std::string(name) == "player" ||
                                     std::string(name) == "mcube" || std::string(name) == "spotlight";
            o.setActive(startsShown);
            if (leftUnset != std::string(name)) cube->*field = &o;
        }
        // The banner objects are hidden by now; the lookup finds inactive objects as well.
        cube->StartMissionText = &t.world().find("/StartMission1")->addComponent<eng::ui::Text>();
        cube->Mission1CompText = &t.world().find("/Mission1Complete")->addComponent<eng::ui::Text>();
        holder.setActive(true);
        t.frames(1);
    }

    // A ball 3 m off that rolls into the trigger within a few frames.
    void sendIn(const char* tag) {
        eng::SceneObject& ball = t.object(std::string("Walker") + tag);
        ball.tag = tag;
        ball.transform().setPosition({-3, 0, 0});
        ball.addComponent<eng::SphereCollider>().radius = 0.3f;
        walker = &ball.addComponent<eng::Rigidbody>();
        walker->useGravity = false;
        t.frames(1);
        // 30 m/s for 0.1 s covers the 3 m from x = -3 to the cube at the origin. The ball is then
        // stopped so that it stays inside and does not roll out the other side.
        walker->setVelocity({30, 0, 0});
        t.run(0.1);
        walker->setVelocity({});
    }

    bool shown(const char* name) { return t.world().find(std::string("/") + name)->activeSelf(); }
    std::vector<std::string> shownObjects() {
        std::vector<std::string> out;
        for (const char* name : kObjects)
            if (shown(name)) out.push_back(name);
        return out;
    }
    using Names = std::vector<std::string>;
};

}  // namespace

TEST_F(Objective, TheStartBannerComesAtFourSecondsAndLosesItsTextAtSix) {
    build();
    EXPECT_TRUE(shown("Fading"));
    // The runs add up to 3.9, 4.1 and 6.1 s, on either side of the four seconds and just past the
    // six.
    t.run(3.9);
    EXPECT_FALSE(shown("StartMission1"));
    t.run(0.2);
    EXPECT_TRUE(shown("StartMission1"));
    EXPECT_TRUE(cube->StartMissionText->enabled());
    t.run(2);
    EXPECT_TRUE(shown("StartMission1")) << "the banner object stays";
    EXPECT_FALSE(cube->StartMissionText->enabled());
}

// The sequence as the table has it, looked at just after each step.
TEST_F(Objective, ThePlayerWalkingInRunsTheFadesTheCutSceneAndTheBanner) {
    build();
    t.run(7);  // past the start banner
    sendIn("Player");
    ASSERT_TRUE(cube->reached());
    const double entry = eng::Time::time() - 0.1;  // the contact came in the ball's first frames
    struct Step {
        double at;
        Names shown;
    };
    // Times are seconds after entry. The first four rows look 0.2 s before and after the changes
    // at 7 and 57 s, the last two just after the player's return and the closing banner. The 0.2 s
    // leave room for the entry time being an estimate.
    const Step steps[] = {
        {6.8, {"StartMission1", "Fading", "fadeIn", "can", "player", "mcube", "spotlight"}},
        {7.2, {"StartMission1", "Fading", "FadeOut", "m1anim"}},
        {56.8, {"StartMission1", "Fading", "FadeOut", "m1anim"}},
        {57.2, {"StartMission1", "Fading", "fadeIn", "m1anim"}},
        {63.2, {"StartMission1", "Fading", "FadeOut", "can", "player"}},
        {65.2, {"StartMission1", "Mission1Complete", "Fading", "FadeOut", "can", "player"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // Runs up to an absolute moment, not by a fixed gap, so frame rounding does not add up
        // over the minute: from 6.8 to 7.2 it runs whatever is left of the 0.4 s.
        t.run(entry + s.at - eng::Time::time());
        EXPECT_EQ(shownObjects(), s.shown);
    }
    EXPECT_TRUE(cube->Mission1CompText->enabled());
    t.run(entry + 67.2 - eng::Time::time());
    EXPECT_FALSE(cube->Mission1CompText->enabled());
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST_F(Objective, AnEnemyWalkingInStartsNothing) {
    build();
    sendIn("Enemy");
    EXPECT_FALSE(cube->reached());
    // Ten seconds go past the 7 s at which a player's entry would have started the cut scene, so a
    // delayed start would show too.
    t.run(10);
    EXPECT_FALSE(shown("fadeIn"));
    EXPECT_FALSE(shown("m1anim"));
    EXPECT_TRUE(shown("player"));
}

TEST_F(Objective, ASecondEntryBeforeTheCutSceneRunsASecondOverlappingSequence) {
    build();
    sendIn("Player");
    t.run(3);
    // Put back outside by hand; the half second lets the trigger notice that the body has left, so
    // rolling in again counts as a new entry.
    walker->transform().setPosition({-3, 0, 0});
    t.run(0.5);  // out of the trigger
    walker->setVelocity({30, 0, 0});
    t.run(0.1);
    walker->setVelocity({});
    // The entries come at about 0.1 and 3.7 s on the world's clock, and each sequence gives the
    // player back 63 s later, at about 63.1 and 66.7 s. At 63.5 s the first is done and the second
    // still pending; four seconds later both are over.
    t.run(63.5 - eng::Time::time() + 0.02);
    EXPECT_TRUE(shown("player")) << "the first sequence gave the player back";
    EXPECT_FALSE(shown("m1anim"));
    EXPECT_TRUE(cube->isInvoking("completeoff")) << "the second one is still to come";
    t.run(4);
    EXPECT_FALSE(cube->isInvoking("completeoff"));
    EXPECT_FALSE(shown("m1anim"));
    EXPECT_TRUE(shown("player"));
}

TEST_F(Objective, APauseStretchesTheSequence) {
    build();
    sendIn("Player");
    t.run(3);
    eng::Time::setTimeScale(0);
    // These ten seconds add nothing to the sequence. About 0.1 + 3 + 3.7 = 6.8 s of game time have
    // passed at the first check below, and 7.1 s at the second, either side of the 7 s step.
    t.run(10);
    eng::Time::setTimeScale(1);
    t.run(3.7);
    EXPECT_FALSE(shown("m1anim"));
    t.run(0.3);
    EXPECT_TRUE(shown("m1anim"));
}

TEST_F(Objective, AnUnsetReferenceIsOneErrorNamingItAndTheRestRuns) {
    build("can");
    sendIn("Player");
    // Long enough for the whole sequence, which ends near 67 s. The sequence both hides and shows
    // this object, yet only one error may be logged.
    t.run(70);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 1u);
    EXPECT_EQ(t.log().countContaining("has no can"), 1u);
    EXPECT_TRUE(shown("player"));
    EXPECT_FALSE(shown("m1anim"));
    EXPECT_TRUE(shown("Mission1Complete"));
    EXPECT_FALSE(cube->Mission1CompText->enabled());
}

namespace {

// Turns play time into a position: x in metres equals the seconds played, so the tests can read
// from a transform how long a clip has run.
std::shared_ptr<eng::Clip> slide(const char* name, float length, eng::WrapMode wrap) {
    auto clip = std::make_shared<eng::Clip>();
    clip->name = name;
    clip->length = length;
    clip->wrap = wrap;
    eng::Track track;
    track.property = eng::TrackProperty::Position;
    track.curves[0] = eng::AnimationCurve::linear(0, 0, length, length);  // one metre a second along x
    clip->tracks.push_back(track);
    return clip;
}

std::shared_ptr<eng::Controller> oneState(std::shared_ptr<eng::Clip> clip) {
    auto c = std::make_shared<eng::Controller>();
    c->states.push_back({"path", std::move(clip), 1});
    return c;
}

}  // namespace

TEST(CutScene, TheCameraStandsStillForTwentySecondsThenFollowsItsPath) {
    TestWorld t;
    eng::SceneObject& camera = t.object("Camera");
    camera.setActive(false);
    auto& path = camera.addComponent<eng::Animator>();
    path.useController(oneState(slide("path", 60, eng::WrapMode::Clamp)));
    camera.addComponent<m1cam>().anim = &path;
    camera.setActive(true);
    t.run(19.9);
    EXPECT_NEAR(camera.transform().position().x, 0, 1e-4f);
    // 22 s in all, two of them after the wait, so the camera should be about 2 m along its path.
    t.run(2.1);
    EXPECT_NEAR(camera.transform().position().x, 2, 0.1f);
}

TEST(CutScene, TheBoyAppearsThreeSecondsAfterHisCueRunsAndFreezes) {
    TestWorld t;
    eng::SceneObject& kid = t.object("Boy");
    kid.setActive(false);
    auto& kidAnim = kid.addComponent<eng::Animator>();
    auto boyController = std::make_shared<eng::Controller>();
    boyController->parameters = {{"run", eng::ParameterKind::Bool}, {"start2", eng::ParameterKind::Bool}};
    boyController->states.push_back({"idle", slide("idle", 1, eng::WrapMode::Clamp), 0});
    boyController->states.push_back({"run", slide("run", 100, eng::WrapMode::Clamp), 1});
    // The only way out of idle, so the boy moving along x later shows that the run flag really
    // reached his animator.
    boyController->transitions.push_back({"idle", "run", {{"run"}}, std::nullopt, 0});
    kidAnim.useController(boyController);
    auto& boyPart = kid.addComponent<boy>();
    boyPart.anim = &kidAnim;

    eng::SceneObject& camera = t.object("Camera");
    auto& path = camera.addComponent<eng::Animator>();
    path.useController(oneState(slide("path", 100, eng::WrapMode::Clamp)));
    auto& cam = camera.addComponent<m1cam>();
    cam.anim = &path;
    cam.boy = &kid;
    cam.boyanim = &kidAnim;
    t.frames(1);

    cam.startSequence(cam.enableboy());
    t.run(2.9);
    EXPECT_FALSE(kid.activeSelf());
    t.run(0.2);
    EXPECT_TRUE(kid.activeSelf());
    // The wait starts counting from this call: the run flag is due after five seconds, and start2
    // has followed by 8.1 s.
    cam.startSequence(cam.wait2());
    t.run(4.9);
    EXPECT_FALSE(kidAnim.getBool("run"));
    t.run(0.2);
    EXPECT_TRUE(kidAnim.getBool("run"));
    EXPECT_EQ(path.speed, 1);
    t.run(3);
    EXPECT_TRUE(kidAnim.getBool("start2"));
    const float x = kid.transform().position().x;
    // The run clip moves him one metre a second and has played for about three seconds, so 1 m is
    // a loose lower bound.
    EXPECT_GT(x, 1);
    boyPart.stop();
    t.run(1);
    EXPECT_FLOAT_EQ(kid.transform().position().x, x) << "frozen where he stood";
}

namespace {

// Kept apart from the gtest fixture so that a test can build several of these, each with a fresh
// world, as the door test does for each mass.
struct SoldierScene {
    TestWorld t;
    eng::SceneObject* scene = nullptr;
    eng::SceneObject* soldier = nullptr;
    MissionAnimation1* part = nullptr;
    eng::Animator* anim = nullptr;

    // The soldier's scene faces +x; the door stands 2 m off, gravity off.
    eng::Rigidbody& build(float doorMass) {
        scene = &t.object("SoldierScene");
        scene->transform().setEulerAngles({0, 90, 0});
        scene->setActive(false);
        anim = &scene->addComponent<eng::Animator>();
        auto c = std::make_shared<eng::Controller>();
        for (const char* p : {"walk", "next", "death"}) c->parameters[p] = eng::ParameterKind::Bool;
        c->states.push_back({"idle", slide("idle", 100, eng::WrapMode::Clamp), 0});
        anim->useController(c);
        soldier = &t.object("Soldier", &scene->transform());
        eng::SceneObject& door = t.object("Door");
        // Set 5 m up so that it has room to fall once gravity is switched on.
        door.transform().setPosition({2, 5, 0});
        door.addComponent<eng::BoxCollider>().size = {0.1f, 2, 1};
        auto& body = door.addComponent<eng::Rigidbody>();
        body.mass = doorMass;
        body.useGravity = false;
        part = &scene->addComponent<MissionAnimation1>();
        part->anim = anim;
        part->soldier = soldier;
        part->Door = &body;
        auto& gunfire = scene->addComponent<eng::AudioSource>();
        // Must not play by itself, or the later check that the gunfire is heard would prove
        // nothing.
        gunfire.playOnAwake = false;
        gunfire.clip.name = "gunfire_burst";
        part->fire = &gunfire;
        scene->setActive(true);
        t.frames(1);
        return body;
    }
};

struct Soldier : ::testing::Test, SoldierScene {};

}  // namespace

TEST_F(Soldier, WalksPausesWalksOnAndDiesToGunfire) {
    build(30);
    EXPECT_TRUE(anim->getBool("walk"));
    part->Stopwalk();
    EXPECT_FALSE(anim->getBool("walk"));
    part->startSequence(part->wait());
    // Checked without running a frame: a started sequence runs up to its first wait at once, so
    // the animator is already frozen.
    EXPECT_EQ(anim->speed, 0);
    t.run(4.9);
    EXPECT_FALSE(anim->getBool("walk"));
    t.run(0.2);
    EXPECT_EQ(anim->speed, 1);
    EXPECT_TRUE(anim->getBool("walk"));
    EXPECT_FALSE(anim->getBool("next"));
    part->PlayWalk();
    EXPECT_TRUE(anim->getBool("next"));
    part->StopEveryThing();
    EXPECT_TRUE(anim->getBool("death"));
    EXPECT_TRUE(part->fire->isPlaying());
}

TEST_F(Soldier, StopAnimFreezesTheSoldierAndRemovesHimSevenSecondsLater) {
    build(30);
    part->StopAnim();
    EXPECT_EQ(anim->speed, 0);
    t.run(6.9);
    EXPECT_NE(t.world().find("/SoldierScene/Soldier"), nullptr);
    t.run(0.2);
    // Gone from the world, not just hidden, since the lookup also finds inactive objects.
    EXPECT_EQ(t.world().find("/SoldierScene/Soldier"), nullptr);
}

// The push ignores mass, so a light door and a heavy one fly off alike, then fall.
TEST(CutSceneDoor, FliesAlongTheSoldiersFacingAlikeWhateverItsMassAndFalls) {
    std::vector<eng::Vec3> velocities;
    // One door is 80 times as heavy as the other, so a push that depended on mass would give
    // clearly different speeds.
    for (float mass : {5.0f, 400.0f}) {
        SCOPED_TRACE(mass);
        SoldierScene s;
        eng::Rigidbody& door = s.build(mass);
        s.part->startSequence(s.part->Hits());
        s.t.run(1.9);
        EXPECT_NEAR(door.velocity().length(), 0, 1e-4f) << "nothing moves before the two seconds";
        EXPECT_FALSE(door.useGravity);
        // Ends 2.2 s after the start, about 0.2 s after the push: long enough for gravity to give
        // a downward speed, and short enough that the forward speed still stands out.
        s.t.run(0.3);
        EXPECT_TRUE(door.useGravity);
        velocities.push_back(door.velocity());
        EXPECT_GT(door.velocity().x, 10) << "along the scene's forward (+x)";
        EXPECT_NEAR(door.velocity().z, 0, 0.5f);
        EXPECT_LT(door.velocity().y, 0) << "and falling";
    }
    EXPECT_NEAR(velocities[0].x, velocities[1].x, 0.5f);
}
