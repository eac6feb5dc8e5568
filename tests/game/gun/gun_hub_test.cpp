/*
 * Checks the gun's event hub, its damage listener, the crosshair and the gun sounds on the scene
 * that GunRig builds. Hub and sound tests raise events or call the component directly, while
 * crosshair tests hold keys in the test input, run time and read the sizes, bars and labels. A
 * frame is run before anything that relies on a component having started. Sounds are observed
 * through an audio output that notes positions instead of playing.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "game/gun/gun_sounds.h"
#include "gun_rig.h"

using namespace rotline;
using gun_test::GunRig;

namespace {

// Where the engine tells the device to play each clip.
class HeardAt : public eng::AudioOutput {
public:
    // Keyed by clip name, so a clip started twice keeps only its latest position.
    std::map<std::string, eng::Vec3> clips;
    void start(eng::VoiceId, const eng::SoundClip& clip, const eng::VoiceSettings& s, double) override {
        clips[clip.name] = s.position;
    }
    void update(eng::VoiceId, const eng::VoiceSettings&) override {}
    void stop(eng::VoiceId) override {}
    void setPaused(eng::VoiceId, bool) override {}
    void setListener(eng::Vec3, eng::Quat, float) override {}
};

}  // namespace

TEST(GunHub, RaisesToItsListenersOnlyWhileTheyAreEnabled) {
    GunRig rig;
    eng::SceneObject& gun = rig.t.object("Gun");
    auto& hub = gun.addComponent<Gun_Master>();
    // Raised before there is any listener, with an empty transform: neither may log an error.
    hub.CallEventShotEnemy({}, {});
    hub.CallEventDfaultShot({}, {});
    auto& listener = gun.addComponent<Gun_TakeDamage>();
    eng::SceneObject& enemy = rig.enemy();
    rig.t.frames(1);
    EXPECT_EQ(hub.EventShotEnemy.size(), 1u);
    hub.CallEventShotEnemy({0, 0, 10}, &enemy.transform());
    listener.setEnabled(false);
    // Raised while the listener is disabled, so the log has to hold the first 10 and nothing more.
    hub.CallEventShotEnemy({0, 0, 10}, &enemy.transform());
    EXPECT_EQ(enemy.getComponent<gun_test::DamageLog>()->amounts, (std::vector<int>{10}));
    EXPECT_EQ(rig.t.log().count(eng::LogLevel::Error), 0u);
}

TEST(GunHub, AHitOnSomethingWithoutADamageReceiverHurtsNothing) {
    GunRig rig;
    eng::SceneObject& gun = rig.t.object("Gun");
    gun.addComponent<Gun_Master>();
    auto& listener = gun.addComponent<Gun_TakeDamage>();
    // Carries the detect tag but none of the enemy components, so the tag alone must not lead to
    // damage or an error.
    eng::SceneObject& wall = rig.target("Wall", "Enemy");
    rig.t.frames(1);
    listener.ApplyDamage({}, &wall.transform());
    listener.ApplyDamage({}, {});
    EXPECT_EQ(rig.t.log().count(eng::LogLevel::Error), 0u);
}

TEST(GunCrosshair, ShowsTheReserveAtStartAndTheLabelsAsTold) {
    // The saved reserve of 55 should reach the label by itself, before any update call.
    GunRig rig(55);
    rig.t.frames(1);
    EXPECT_EQ(rig.reserve.text, "/55");
    rig.crosshair.UpdateTotalAmmo(120);
    rig.crosshair.UpdateAmmo(7);
    EXPECT_EQ(rig.reserve.text, "/120");
    EXPECT_EQ(rig.magazine.text, "7");
}

TEST(GunCrosshair, NarrowsToHalfStandingFullWalkingAndDoubleRunning) {
    struct Case {
        const char* what;
        std::vector<eng::Key> held;
        float factor;
    };
    // Walking means Z, Q or D here; shift doubles the size only together with one of them.
    const Case cases[] = {
        {"standing", {}, 0.5f},
        {"S is not a walking key", {eng::Key::S}, 0.5f},
        {"Z", {eng::Key::Z}, 1},
        {"Q", {eng::Key::Q}, 1},
        {"D", {eng::Key::D}, 1},
        {"shift alone", {eng::Key::LeftShift}, 0.5f},
        {"running", {eng::Key::Q, eng::Key::LeftShift}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GunRig rig;
        rig.gun();
        for (eng::Key k : c.held) rig.t.input().holdKey(k);
        // Gives the bars time to reach their places, which are then compared with a small
        // tolerance.
        rig.t.run(3);
        // WalkSize 20 times the rig gun's CrossAirSize of 1.5 gives 30 walking, 15 standing and 60
        // running.
        const float s = 20 * 1.5f * c.factor;
        EXPECT_FLOAT_EQ(rig.crosshair.WalkSize, 20);
        EXPECT_FLOAT_EQ(rig.crosshair.size, s);
        // In the order in which the rig fills CrossAir: up, right, left, down.
        const eng::Vec3 want[4] = {{0, s, 0}, {s, 0, 0}, {-s, 0, 0}, {0, -s, 0}};
        for (std::size_t i = 0; i < 4; ++i) {
            eng::Vec3 at = rig.crosshair.CrossAir[i]->transform().localPosition();
            EXPECT_NEAR(at.x, want[i].x, 0.01f);
            EXPECT_NEAR(at.y, want[i].y, 0.01f);
        }
    }
}

TEST(GunCrosshair, WithoutAWeaponTheStandingFactorCompounds) {
    GunRig rig;
    rig.t.frames(1);
    // With no gun to set the size afresh, each call halves what the one before left: 8, then 4,
    // then 2.
    rig.crosshair.size = 8;
    EXPECT_FLOAT_EQ(rig.crosshair.CalculateCrossAir(), 4);
    EXPECT_FLOAT_EQ(rig.crosshair.CalculateCrossAir(), 2);
}

TEST(GunSounds, PlayTheHeldFireSoundWhereTheLastShotWasOrAtTheGun) {
    GunRig rig;
    auto output = std::make_unique<HeardAt>();
    // Taken before the move, because the audio service owns the output from then on.
    HeardAt& heard = *output;
    rig.t.world().service<eng::Audio>().setOutput(std::move(output));
    eng::SceneObject& gun = rig.t.object("Gun");
    gun.transform().setPosition({4, 1, 2});
    auto& sounds = gun.addComponent<Gun_Sounds>();
    sounds.Fire_Clip = {"shot_rifle"};
    sounds.Reload_Clip = {"reload_mag_in"};
    sounds.FastAudioClip = {"shot_smg"};
    rig.t.input().hold("Fire1");
    rig.t.frames(1);
    sounds.Fire();
    // The held shot leaves mytranform empty, and the clips are still expected at the gun's
    // position.
    EXPECT_FALSE(sounds.mytranform);
    rig.t.input().release("Fire1");
    rig.t.frames(1);
    sounds.Fire();
    sounds.Reload();
    EXPECT_EQ(sounds.mytranform.get(), &gun.transform());
    // Lets the audio hand the new sounds to the output before the positions are read. A clip that
    // never started makes `at` throw, which fails the test as well.
    rig.t.frames(1);
    EXPECT_EQ(heard.clips.at("shot_smg"), (eng::Vec3{4, 1, 2}));
    EXPECT_EQ(heard.clips.at("shot_rifle"), (eng::Vec3{4, 1, 2}));
    EXPECT_EQ(heard.clips.at("reload_mag_in"), (eng::Vec3{4, 1, 2}));
}
