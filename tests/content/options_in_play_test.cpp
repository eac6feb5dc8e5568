// The player's options as they meet them in a level: each one changes what the level
// does at once, through the same components and input layer the player uses.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "game/health/damage_direction.h"
#include "game/health/hit_marker.h"
#include "game/health/player_health.h"
#include "game/player/look.h"
#include "game/progress/player_options.h"
#include "game/progress/preferences.h"
#include "support/briefing.h"
#include "support/test_world.h"

using namespace rotline;
using testing_support::TestWorld;

namespace {

// Changes the player's options while a level runs and reads the effect from the look components,
// camera, audio, renderer and HUD. The helper struct stores the level number, loads the gameplay
// scene and runs it for 1.5 s before a test begins. An option set through the shared options
// object is given at least a frame before its effect is read. Many checks compare a measurement
// with an earlier one from the same test, so the order of the steps matters, and an option stays
// set until the test changes it again.
struct InPlay {
    TestWorld t;
    PlayerOptions& options = PlayerOptions::current();

    explicit InPlay(int level = 1) {
        Preferences::Instance().Level(level);
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(eng::Scenes::loadNow("GamePlay"));
        t.run(1.5);
    }
    eng::SceneObject& find(const std::string& path) {
        eng::SceneObject* o = t.world().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    playerrotate& yaw() { return *find("/playerController").getComponent<playerrotate>(); }
    camerarotate& pitch() { return *find("/playerController/Head/MainCamera").getComponent<camerarotate>(); }

    // How far a tenth of a second of `axis` at `value` turns the look, until the input
    // layer's smoothed axis has come to rest again.
    template <class Look>
    float turnOf(Look& look, float Look::*angle, const char* axis, float value) {
        // The pointer to member lets the same measurement serve the yaw's rotationX and the
        // pitch's rotationY; the result is signed, so an inverted axis gives a negative turn.
        const float before = look.*angle;
        t.input().setAxis(axis, value);
        t.frames(5);
        t.input().setAxis(axis, 0);
        // The smoothed axis keeps turning the look after its input is zero. Running on counts that
        // tail in this measurement and keeps it out of the next.
        t.run(1);
        return look.*angle - before;
    }
    float alpha(const std::string& path) { return find(path).getComponent<eng::ui::Image>()->color.a; }
};

}  // namespace

TEST(OptionsInPlay, TheLookSensitivitiesScaleTheTurnExactlyAndInvertYTurnsItRound) {
    InPlay p;
    playerrotate& yaw = p.yaw();
    camerarotate& pitch = p.pitch();
    // The same movement of the mouse, at one sensitivity and another.
    const float once = p.turnOf(yaw, &playerrotate::rotationX, "Mouse X", 0.25f);
    EXPECT_GT(once, 0);
    // The ratio can equal s only because the first turn was measured at a sensitivity of 1: at 2.5
    // the same movement turns 2.5 times as far. One value lies above 1 and one below.
    for (double s : {2.5, 0.4}) {
        SCOPED_TRACE(s);
        p.options.set("opt.lookSensitivityX", s);
        EXPECT_NEAR(p.turnOf(yaw, &playerrotate::rotationX, "Mouse X", 0.25f) / once, s, 1e-5);
    }
    // Aiming: no idle sway, and the aim sensitivity in place of the look's.
    p.t.input().hold("Aim");
    const float aimed = p.turnOf(pitch, &camerarotate::rotationY, "Mouse Y", 0.1f);
    // The axis value is 0.1 against 0.25 for the first turn, hence the factor 0.4, then scaled by
    // the ratio of the two components' own sensitivities. The look sensitivity of 0.4 left by the
    // loop plays no part here.
    EXPECT_NEAR(aimed / once, 0.4f * pitch.aimSens / yaw.normalSens, 1e-5) << "one tenth of the movement, slower while aiming";
    p.options.set("opt.aimSensitivity", 3);
    EXPECT_NEAR(p.turnOf(pitch, &camerarotate::rotationY, "Mouse Y", 0.1f) / aimed, 3, 1e-5);
    p.options.set("opt.invertY", 1);
    // The aim sensitivity is still 3, so inverting changes only the sign of the ratio.
    EXPECT_NEAR(p.turnOf(pitch, &camerarotate::rotationY, "Mouse Y", 0.1f) / aimed, -3, 1e-5);
    EXPECT_GT(p.turnOf(yaw, &playerrotate::rotationX, "Mouse X", 0.1f), 0) << "sideways is never inverted";
    EXPECT_EQ(p.t.log().count(eng::LogLevel::Error), 0u);
}

TEST(OptionsInPlay, TheFieldOfViewReachesTheCameraAndAZoomKeepsItsShare) {
    // Uses a bare world because the field of view has to be set before the level loads, and the
    // helper struct loads it at once.
    TestWorld t;
    PlayerOptions::current().set("opt.fieldOfView", 90);
    Preferences::Instance().Level(1);
    ASSERT_TRUE(eng::Scenes::loadNow("GamePlay"));
    t.frames(2);
    EXPECT_NEAR(eng::Camera::main()->fieldOfView, 90, 0.01) << "a level opens at the player's field of view";
    testing_support::closeBriefing(t);
    PlayerOptions::current().set("opt.fieldOfView", 55);
    // The camera gets 4 s to settle on the new value, and again after the aim is held, before it
    // is compared.
    t.run(4);
    EXPECT_NEAR(eng::Camera::main()->fieldOfView, 55, 0.1);
    t.input().hold("Aim");
    t.run(4);
    // The zoom scales with the option: 45 * 55 / 65 is about 38.1 degrees, where a fixed zoom
    // would stay at 45.
    EXPECT_NEAR(eng::Camera::main()->fieldOfView, 45.0f * 55 / 65, 0.1) << "the pistol's zoom of 45 of 65 degrees";
}

TEST(OptionsInPlay, TheVolumesReachTheListenerAndEachChannel) {
    InPlay p;
    eng::Audio& audio = eng::Audio::current();
    // Four different values, so that a volume sent to the wrong channel shows up.
    p.options.set("opt.volumeMaster", 0.5);
    p.options.set("opt.volumeMusic", 0.1);
    p.options.set("opt.volumeEffects", 0.7);
    p.options.set("opt.volumeVoice", 0.3);
    p.t.frames(1);
    EXPECT_FLOAT_EQ(audio.volume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.channelVolume(eng::AudioChannel::Music), 0.1f);
    EXPECT_FLOAT_EQ(audio.channelVolume(eng::AudioChannel::Effects), 0.7f);
    EXPECT_FLOAT_EQ(audio.channelVolume(eng::AudioChannel::Voice), 0.3f);
    p.options.resetToDefaults();
    p.t.frames(1);
    EXPECT_FLOAT_EQ(audio.volume(), 1);
    EXPECT_FLOAT_EQ(audio.channelVolume(eng::AudioChannel::Voice), 1);
}

TEST(OptionsInPlay, ALowerPresetDrawsLessOfTheLevelAndTheRenderScaleShrinksTheDrawnSize) {
    InPlay p(1);
    eng::Renderer& renderer = p.t.world().service<eng::Renderer>();
    // Sets the preset, gives it one frame to take effect and returns the world frame built from
    // it. The camera is not moved between calls, so the counts can be compared.
    auto drawn = [&](int graphics) {
        p.options.set("opt.graphics", graphics);
        p.t.frames(1);
        return renderer.buildWorld();
    };
    // Adds up the instances over the batches of the first view; counting batches alone would miss
    // instances dropped from a batch that is still drawn.
    auto instances = [](const eng::WorldFrame& f) {
        std::size_t n = 0;
        for (const eng::MeshBatch& b : f.views.at(0).batches) n += b.instances.size();
        return n;
    };
    const eng::WorldFrame high = drawn(2), medium = drawn(1), low = drawn(0);
    EXPECT_TRUE(high.shadow.on);
    EXPECT_TRUE(medium.shadow.on);
    EXPECT_FALSE(low.shadow.on);
    // High and medium may draw equally many instances, but low has to draw fewer than medium.
    EXPECT_GE(instances(high), instances(medium));
    EXPECT_GT(instances(medium), instances(low)) << "what stands beyond 45 m";
    EXPECT_TRUE(low.fog);
    EXPECT_GT(low.fogDensity, medium.fogDensity);

    EXPECT_EQ(high.size.width, 1280);
    p.options.set("opt.renderScale", 50);
    p.t.frames(1);
    const eng::WorldFrame half = renderer.buildWorld();
    // A scale of 50 halves each side, 1280 to 640, which gives a quarter of the pixels.
    EXPECT_EQ(half.size.width, 640);
    EXPECT_EQ(half.size.height, 360);
    EXPECT_EQ(p.t.log().count(eng::LogLevel::Error), 0u);
}

TEST(OptionsInPlay, TheHudFeedbackCanEachBeSwitchedOff) {
    InPlay p;
    const std::string rig = "/TouchControlRig/TouchCanvas/";
    // The marker is judged by the opacity of one stroke, not by whether its object is active.
    auto markerShown = [&] { return p.alpha(rig + "HitMarker/Stroke1") > 0; };
    HitMarker::instance->Show();
    p.t.frames(1);
    EXPECT_TRUE(markerShown());
    // Lets the first marker fade out, or it could still be visible when the switched-off one is
    // checked.
    p.t.run(1);
    p.options.set("opt.hitMarker", 0);
    HitMarker::instance->ShowKill();
    p.t.frames(1);
    EXPECT_FALSE(markerShown());

    eng::Transform& view = p.find("/playerController/Head/MainCamera").transform();
    // A point 5 units straight behind the camera, so the hit belongs to the Behind indicator.
    const eng::Vec3 behind = view.position() - view.forward() * 5;
    // Switched off first, while no earlier hit could have lit the indicator. The same hit with the
    // option on then shows that the zero came from the option and not from a wrong position.
    p.options.set("opt.damageDirection", 0);
    DamageDirection::instance->ShowHitFrom(behind);
    p.t.frames(1);
    EXPECT_EQ(p.alpha(rig + "DamageIndicators/Behind"), 0);
    p.options.set("opt.damageDirection", 1);
    DamageDirection::instance->ShowHitFrom(behind);
    p.t.frames(1);
    EXPECT_GT(p.alpha(rig + "DamageIndicators/Behind"), 0);
}

TEST(OptionsInPlay, LowHealthBeatsAtTheScreensEdgeUnlessSwitchedOff) {
    InPlay p;
    testing_support::closeBriefing(p.t);
    const std::string pulse = "/TouchControlRig/TouchCanvas/LowHealthPulse";
    // The pulse rises and falls, so a single frame could catch it at its weakest. This steps frame
    // by frame through the given time and keeps the highest opacity.
    auto strongest = [&](double seconds) {
        float most = 0;
        for (int f = 0; f < static_cast<int>(seconds / TestWorld::kFrame); ++f) {
            p.t.frames(1);
            most = std::max(most, p.alpha(pulse));
        }
        return most;
    };
    EXPECT_EQ(strongest(1.5), 0) << "at full health";
    p.find("/playerController").getComponent<Player_Health>()->PlayerHealth = 20;
    EXPECT_GT(strongest(1.5), 0.2f);
    p.options.set("opt.lowHealthPulse", 0);
    // Health is still 20 here, so only the option can account for the zero.
    EXPECT_EQ(strongest(1.5), 0);
}

TEST(OptionsInPlay, TheCrosshairTakesTheChosenStyle) {
    InPlay p;
    const std::string aim = "/TouchControlRig/TouchCanvas/AIM/";
    // Reads the part's own active flag, so the result does not depend on whether its parents are
    // shown.
    auto shown = [&](const char* part) { return p.find(aim + part).activeSelf(); };
    // Without any option set the crosshair has its strokes and dot; style 1 keeps only the dot,
    // and style 2 puts the ring around it.
    EXPECT_TRUE(shown("Top") && shown("Dot") && !shown("Ring"));
    p.options.set("opt.crosshair", 1);
    p.t.frames(1);
    EXPECT_TRUE(!shown("Top") && !shown("Left") && shown("Dot") && !shown("Ring"));
    p.options.set("opt.crosshair", 2);
    p.t.frames(1);
    EXPECT_TRUE(!shown("Top") && shown("Dot") && shown("Ring"));
}
