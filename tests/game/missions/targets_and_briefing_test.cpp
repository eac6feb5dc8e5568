/*
 * Drives two mission scripts in small built scenes: one swaps kill targets as a shared kill
 * counter climbs, the other shows a level's briefing and switches the play on when it closes. Each
 * fixture's build() puts its script on an inactive holder, fills the fields, then activates it and
 * runs a frame, so build() has to come first in a test. The target tests then write the static
 * Enemy_Health::KillsCounter through kills() and look at which targets, markers, tweens and sounds
 * came on. The briefing tests call the button handlers directly. Several tests also count log
 * entries, so a new warning or error on these paths fails them.
 */
#include <gtest/gtest.h>

#include "engine/anim/tweens.h"
#include "engine/audio/audio_source.h"
#include "engine/input/key.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy_health.h"
#include "game/missions/mission_ui.h"
#include "game/missions/next_target.h"
#include "game/missions/tween_animation.h"
#include "game/progress/level_scene.h"
#include "game/progress/map_canvas_controller.h"
#include "game/progress/map_marker.h"
#include "game/progress/map_parts.h"

using namespace rotline;
using testing_support::LevelScene;
using testing_support::TestWorld;

namespace {

// A level controller, a radar-like map widget with its pulse, its first child's flash
// and its target sound, and three targets with markers; the later two hidden.
struct Targets : ::testing::Test {
    TestWorld t;
    LevelScene level{t};
    // Both pointers stay null until build() runs, and pulse(), flash() and sounding() dereference
    // map without a check.
    NextTarget* targets = nullptr;
    eng::SceneObject* map = nullptr;

    void SetUp() override { level.build(1); }

    eng::SceneObject& target(const char* name, bool marker, bool shown) {
        eng::SceneObject& o = t.object(name);
        // With marker false the object gets no MapMarker at all, which is the case that has to end
        // in a warning.
        if (marker) o.addComponent<MapMarker>().markerSprite = "circle";
        o.setActive(shown);
        return o;
    }

    // The radar the markers hang their icons on (without one they remove their targets).
    eng::SceneObject& radar() {
        eng::SceneObject& r = t.object("Map");
        // Kept inactive while components and children are added, so the map comes to life only
        // once the whole tree stands.
        r.setActive(false);
        r.addComponent<eng::ui::RectTransform>().sizeDelta = {200, 200};
        r.addComponent<MapCanvasController>().playerTransform = &t.object("Player").transform();
        auto& pulse = r.addComponent<TweenAnimation>();
        pulse.to = 1.2f;
        pulse.pulses = 2;
        auto& sound = r.addComponent<eng::AudioSource>();
        sound.playOnAwake = false;
        sound.clip.name = "target_reveal";
        // This has to be the first child created under the map, because flash() finds its tween
        // through child(0).
        eng::SceneObject& inner = t.object("Inner", &r.transform());
        inner.addComponent<eng::ui::RectTransform>().sizeDelta = {180, 180};
        inner.addComponent<InnerMap>();
        auto& flash = inner.addComponent<TweenAnimation>();
        flash.property = TweenProperty::Alpha;
        flash.to = 0.5f;
        flash.pulses = 2;
        inner.addComponent<eng::ui::Image>();
        eng::SceneObject& icons = t.object("Icons", &inner.transform());
        icons.addComponent<eng::ui::RectTransform>();
        icons.addComponent<MarkerGroup>();
        eng::SceneObject& arrow = t.object("Arrow", &r.transform());
        arrow.addComponent<eng::ui::RectTransform>();
        arrow.addComponent<MapArrow>();
        r.setActive(true);
        return r;
    }

    // Kill thresholds are passed by the first count above them, so kills1 = 2 fires at 3. The
    // flags leave out the third target, the script's link to the map, or the markers on all
    // targets.
    void build(int kills1, int kills2, int kills3, bool third = true, bool withMap = true, bool markers = true) {
        map = &radar();
        eng::SceneObject& holder = t.object("Missions");
        holder.setActive(false);
        targets = &holder.addComponent<NextTarget>();
        targets->kills1 = kills1;
        targets->Kills2 = kills2;
        targets->Kills3 = kills3;
        targets->OldTarget = &target("Target1", markers, true);
        targets->next_target = &target("Target2", markers, false);
        if (third) targets->next_target2 = &target("Target3", markers, false);
        // Without this link the radar still exists in the scene, so the markers keep a place for
        // their icons and only NextTarget goes without a map.
        if (withMap) targets->Map = map;
        Enemy_Health::KillsCounter = 7;  // left over from an earlier level
        holder.setActive(true);
        t.frames(1);
    }

    // Sets the total rather than adding to it, then runs the one frame in which NextTarget reacts.
    // A jump may pass several thresholds at once.
    void kills(int n) {
        Enemy_Health::KillsCounter = n;
        t.frames(1);
    }
    // The name must belong to an existing root object. The lookup also has to reach inactive ones,
    // since hidden targets are asked about here.
    bool shown(const char* name) { return t.world().find(std::string("/") + name)->activeSelf(); }
    MapMarker& marker(const char* name) { return *t.world().find(std::string("/") + name)->getComponent<MapMarker>(); }
    TweenAnimation& pulse() { return *map->getComponent<TweenAnimation>(); }
    TweenAnimation& flash() { return *map->transform().child(0).object().getComponent<TweenAnimation>(); }
    bool sounding() { return map->getComponent<eng::AudioSource>()->isPlaying(); }
};

}  // namespace

TEST_F(Targets, EachThresholdIsPassedOnlyByTheKillAfterIt) {
    build(2, 5, 8);
    // The 7 left by build() is above both 2 and 5, so without the reset the first two switches
    // would happen before any kill.
    EXPECT_EQ(Enemy_Health::KillsCounter, 0) << "the count starts afresh with the level";
    kills(2);
    EXPECT_FALSE(shown("Target2"));
    EXPECT_TRUE(marker("Target1").isActive);
    EXPECT_FALSE(pulse().played());
    kills(3);
    EXPECT_TRUE(shown("Target2"));
    EXPECT_FALSE(marker("Target1").isActive);
    EXPECT_TRUE(pulse().played());
    EXPECT_TRUE(flash().played());
    EXPECT_TRUE(sounding());
    kills(5);
    EXPECT_FALSE(shown("Target3"));
    kills(6);
    EXPECT_TRUE(shown("Target3"));
    EXPECT_FALSE(marker("Target2").isActive);
    kills(8);
    // 8 is not above the third threshold of 8; the level ends with the ninth kill.
    EXPECT_FALSE(level.controller->isCompleted);
    kills(9);
    EXPECT_TRUE(level.controller->isCompleted);
}

TEST_F(Targets, TheSecondTargetRestartsTheMapsPulseThatAlreadyRan) {
    build(0, 1, 0);
    kills(1);
    ASSERT_TRUE(pulse().played());
    // Two seconds are enough for both pulses to run out, leaving the map back at scale 1 instead
    // of 1.2.
    t.run(2);
    EXPECT_FALSE(eng::Tweens::current().isTweening(pulse()));
    EXPECT_FLOAT_EQ(map->transform().localScale().x, 1);
    pulse().play();  // playing again does nothing once it ran ...
    EXPECT_FALSE(eng::Tweens::current().isTweening(pulse()));
    kills(2);  // ... but the second target restarts it
    // played() has been true since the first switch and cannot show a restart, so the running
    // tween is checked instead.
    EXPECT_TRUE(eng::Tweens::current().isTweening(pulse()));
    EXPECT_TRUE(eng::Tweens::current().isTweening(flash()));
    EXPECT_TRUE(sounding());
}

TEST_F(Targets, WithoutAThirdTargetTheSecondThresholdEndsTheLevel) {
    build(1, 3, 0, false);
    // One frame passes both stages: 4 is above 1, which shows the second target, and above 3,
    // which ends the level as there is no third.
    kills(4);
    EXPECT_TRUE(shown("Target2"));
    EXPECT_TRUE(level.controller->isCompleted);
    // These flags read true while a stage is still pending and turn false once it has been passed.
    EXPECT_FALSE(targets->complete2);
    EXPECT_TRUE(marker("Target2").isActive) << "the last target stays on the radar";
    kills(100);
    EXPECT_TRUE(targets->complete3) << "a third threshold of 0 never fires";
}

TEST_F(Targets, AThirdThresholdBelowTheSecondEndsTheLevelWhateverTheStage) {
    build(1, 6, 3);
    // 4 is above the third threshold of 3 but not above the second of 6, so the level completes
    // while the third target is still hidden.
    kills(4);
    EXPECT_TRUE(level.controller->isCompleted);
    EXPECT_TRUE(shown("Target2"));
    EXPECT_FALSE(shown("Target3"));
    kills(7);  // the second stage still runs; the controller ignores a second completion
    EXPECT_TRUE(shown("Target3"));
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST_F(Targets, WithoutAMapTheTargetsSwitchSilently) {
    build(0, 1, 2, true, false);
    // Both switches happen in this single frame, as 2 is above 0 and 1. The third threshold of 2
    // is not passed yet.
    kills(2);
    EXPECT_TRUE(shown("Target3"));
    EXPECT_FALSE(marker("Target2").isActive);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(t.log().count(eng::LogLevel::Warn), 0u);
}

TEST_F(Targets, ATargetWithoutAMarkerStillGivesWayWithOneWarningNamingIt) {
    build(0, 1, 0, true, true, false);
    kills(1);
    EXPECT_TRUE(shown("Target2"));
    kills(2);
    EXPECT_TRUE(shown("Target3"));
    // One warning for each target that gave way; the third target is never replaced and adds none.
    EXPECT_EQ(t.log().count(eng::LogLevel::Warn), 2u);
    EXPECT_EQ(t.log().countContaining("[Target1]"), 1u);
    EXPECT_EQ(t.log().countContaining("[Target2]"), 1u);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

namespace {

// Builds a MissionUI with its text, panel and play objects, for a chosen saved level and list of
// briefings.
struct Briefing : ::testing::Test {
    TestWorld t;
    LevelScene level{t};
    MissionUI* ui = nullptr;

    void build(int savedLevel, std::vector<std::string> missions) {
        level.build(3, savedLevel);
        eng::SceneObject& holder = t.object("Missions");
        holder.setActive(false);
        ui = &holder.addComponent<MissionUI>();
        ui->txtMission = &t.object("Text").addComponent<eng::ui::Text>();
        // Pairs each MissionUI field with the name of the object put into it, the same name
        // shown() takes. The braced list needs one common pair type, so a field of another type
        // cannot simply be added.
        for (auto [field, name] : {std::pair{&MissionUI::panelMission, "Panel"}, std::pair{&MissionUI::Controls, "Controls"},
                                   std::pair{&MissionUI::Player, "Player"}, std::pair{&MissionUI::Map, "Map"}}) {
            eng::SceneObject& o = t.object(name);
            // All four start hidden, so whichever is shown later was switched on by MissionUI.
            o.setActive(false);
            ui->*field = &o;
        }
        ui->missions = std::move(missions);
        holder.setActive(true);
        t.frames(1);
    }
    bool shown(const char* name) { return t.world().find(std::string("/") + name)->activeSelf(); }
};

}  // namespace

TEST_F(Briefing, TheSavedLevelPicksItsBriefingAndClosingItBringsUpThePlay) {
    // Levels count from 1 and the list from 0, so level 3 takes the third entry.
    build(3, {"Street", "Yard", "Cemetery"});
    EXPECT_EQ(ui->txtMission->text, "Cemetery");
    EXPECT_TRUE(shown("Panel"));
    EXPECT_FALSE(shown("Controls"));
    ui->btnCloseBriefing();
    EXPECT_FALSE(shown("Panel"));
    EXPECT_TRUE(shown("Controls"));
    EXPECT_TRUE(shown("Player"));
    EXPECT_TRUE(shown("Map"));
    ui->btnOpenBriefing();
    EXPECT_TRUE(shown("Panel"));
    EXPECT_TRUE(shown("Controls")) << "reopening leaves the play as it is";
    EXPECT_TRUE(shown("Map"));
}

TEST_F(Briefing, ALevelWithoutABriefingShowsAnEmptyOneWithOneWarning) {
    // Two entries cover levels 1 and 2 only. Level 3 falls past the end, and the panel still
    // opens, with empty text.
    build(3, {"Street", "Yard"});
    EXPECT_EQ(ui->txtMission->text, "");
    EXPECT_TRUE(shown("Panel"));
    EXPECT_EQ(t.log().count(eng::LogLevel::Warn), 1u);
    EXPECT_EQ(t.log().countContaining("no briefing for level 3"), 1u);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}
