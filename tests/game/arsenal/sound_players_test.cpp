/*
 * Checks how sound clips are picked and when they play. The first two tests call the picker
 * playWithoutRepeat directly on an audio source; the later ones put a player component on an
 * object and let a collision or the object's start set it off. The sets of three share kThree,
 * whose first entry matters: a fresh set must not begin with it, which both the picker and the
 * random sound are held to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/arsenal/sound_players.h"
#include "support/test_world.h"

using namespace rotline;

namespace {

const std::vector<eng::SoundRef> kThree{{"shell_drop_1"}, {"shell_drop_2"}, {"shell_drop_shotgun"}};

TEST(SoundPlayers, WithThreeClipsStartOnEntryOneOrTwoAndNeverRepeatTheLast) {
    testing_support::TestWorld t;
    auto& source = t.object("Speaker").addComponent<eng::AudioSource>();
    // A copy, so the comparisons with kThree hold whatever the call does to the vector.
    std::vector<eng::SoundRef> clips = kThree;
    std::vector<eng::SoundRef> played;
    for (int i = 0; i < 40; ++i) {
        // Without the stop, isPlaying() could still be true from the play before.
        source.stop();
        playWithoutRepeat(source, clips);
        EXPECT_TRUE(source.isPlaying());
        EXPECT_GE(source.pitch, 0.9f);
        EXPECT_LE(source.pitch, 1.0f);
        played.push_back(source.clip);
    }
    EXPECT_NE(played.front(), kThree[0]);
    for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "play " << i;
    for (const eng::SoundRef& clip : kThree) EXPECT_NE(std::find(played.begin(), played.end(), clip), played.end());
}

TEST(SoundPlayers, PlayTheOnlyClipOfASetOfOneAndNothingFromAnEmptySet) {
    testing_support::TestWorld t;
    auto& source = t.object("Speaker").addComponent<eng::AudioSource>();
    std::vector<eng::SoundRef> one{{"door"}};
    playWithoutRepeat(source, one);
    EXPECT_EQ(source.clip, eng::SoundRef{"door"});
    source.stop();
    std::vector<eng::SoundRef> none;
    playWithoutRepeat(source, none);
    EXPECT_FALSE(source.isPlaying());
    t.expectNoErrorLines();
}

struct LandingCase {
    const char* what;
    bool impact;  // ImpactAudio, else footsounds
    float speed;
    bool plays;
};

// A ball floating down onto a floor at a steady speed, carrying one of the players.
TEST(SoundPlayers, KnockOnlyAboveTwoMetresASecondButStepAtEveryTouch) {
    for (LandingCase c : {LandingCase{"impact at 2", true, 2, false}, LandingCase{"impact at 2.5", true, 2.5f, true},
                          LandingCase{"step at 0.5", false, 0.5f, true}}) {
        SCOPED_TRACE(c.what);
        testing_support::TestWorld t;
        eng::SceneObject& floor = t.object("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<eng::BoxCollider>().size = {4, 1, 4};
        eng::SceneObject& ball = t.object("Ball");
        // The ball's lowest point is 0.35 - 0.3 = 0.05 above the floor's top at 0, so even at 0.5
        // units a second it touches after 0.1 of the 0.3 seconds run.
        ball.transform().setPosition({0, 0.35f, 0});
        ball.addComponent<eng::SphereCollider>().radius = 0.3f;
        auto& body = ball.addComponent<eng::Rigidbody>();
        // Gravity would add speed on the way down and push the case at exactly 2 over the
        // threshold.
        body.useGravity = false;
        auto& source = ball.addComponent<eng::AudioSource>();
        source.playOnAwake = false;
        if (c.impact) ball.addComponent<ImpactAudio>().impactSounds = kThree;
        else ball.addComponent<footsounds>().Sounds = kThree;
        t.frames(1);
        body.setVelocity({0, -c.speed, 0});
        t.run(0.3);
        EXPECT_EQ(source.isPlaying(), c.plays);
    }
}

TEST(SoundPlayers, ARandomSoundPlaysOnceWhenItsObjectStarts) {
    testing_support::TestWorld t;
    eng::SceneObject& crash = t.object("Crash");
    // Inactive while it is put together, so the component starts only with its sounds already set.
    crash.setActive(false);
    auto& source = crash.addComponent<eng::AudioSource>();
    source.playOnAwake = false;
    crash.addComponent<playrandomsound>().Sounds = kThree;
    crash.setActive(true);
    t.frames(1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NE(source.clip, kThree[0]);
}

}  // namespace
