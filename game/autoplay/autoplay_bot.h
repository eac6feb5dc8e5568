#pragma once
// The built-in player of --autoplay. It is an input source like the keyboard: it taps
// through the main menu (stocking up on ammunition in the shop when it runs low) into
// the saved level, then plays with the axes and buttons a person
// uses, deciding from what it can see of the world (never writing to it), and tells
// the run's story in the log. On the level-complete or game-over panel it ends the run.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/input_source.h"
#include "engine/physics/layer_mask.h"
#include "game/autoplay/mission_watch.h"

namespace rotline {

class Enemy_Health;
class playercontroller;

class AutoplayBot : public eng::InputSource {
public:
    void sample(eng::InputState& state, double realTime) override;

private:
    struct Sighting {
        Enemy_Health* enemy = nullptr;
        eng::Vec3 chest;
        float distance = 0;
        float urgency = 0;  // the distance, less a head start for riflemen
        bool visible = false;
    };
    // Where the view is and where it looks, in degrees: yaw from +z towards +x, pitch up.
    struct View {
        eng::Vec3 eye, forward;
        float yaw = 0, pitch = 0;
        eng::LayerMask shotMask;  // what the player's shots see, looked up once a frame
    };

    static bool inMainMenu();
    static bool videoOnOffer();
    void shopAndPlay(double realTime);
    void beginStory();
    bool answerPanels(double realTime);
    bool answerOutOfAmmunition(double realTime);
    bool readBriefing(double realTime);
    bool tapWhenReady(const std::string& target, double realTime, double pause);
    bool tapFirstOf(std::initializer_list<const char*> targets, double realTime);
    void noteKills();
    bool tellTheEnd(double realTime);
    void play(eng::InputState& state, playercontroller& player);

    std::vector<Sighting> sightEnemies(const View& view, const eng::Transform& player) const;
    void engage(eng::InputState& state, playercontroller& player, const View& view, const Sighting& target,
                const std::vector<Sighting>& seen);
    void manageWeapon(eng::InputState& state, playercontroller& player, const std::vector<Sighting>& seen);
    bool fetchSupplies(eng::InputState& state, playercontroller& player, const View& view);
    bool goForObjective(eng::InputState& state, playercontroller& player, const View& view, const std::vector<Sighting>& seen);
    bool goForTarget(eng::InputState& state, playercontroller& player, const View& view);
    void walkTo(eng::InputState& state, playercontroller& player, const View& view, eng::Vec3 goal, bool lookAlong);
    void lookAt(eng::InputState& state, playercontroller& player, const View& view, eng::Vec3 point);
    void walkAlong(eng::InputState& state, const View& view, eng::Vec3 direction);
    void jumpWhenStuck(eng::InputState& state, const playercontroller& player);

    // Menus
    double tappableSince_ = -1;
    // The story
    bool started_ = false;
    double startTime_ = 0;
    int kills_ = 0;
    std::vector<eng::Ref<Enemy_Health>> living_;
    bool endTold_ = false;
    double panelSince_ = -1;
    bool quitAsked_ = false;
    // Aim: last frame's view, for the turn's damping
    float lastYaw_ = 0, lastPitch_ = 0;
    // The enemy last fought, and when it was last in sight
    eng::Ref<Enemy_Health> lastTarget_;
    double lastTargetSeen_ = -1e9;
    // Walking: the route to the current goal, and when it was planned
    std::vector<eng::Vec3> route_;
    eng::Vec3 routeGoal_;
    double routeTime_ = -1;
    // Stuck check: where the body stood a moment ago
    eng::Vec3 stuckCheckAt_;
    double stuckCheckTime_ = 0;
    bool walking_ = false;
    // Missions: the briefing, the targets, the place to reach
    MissionWatch missions_;
    // Weapon
    int fullClip_ = 0;
    double nextGrenade_ = 0;
};

}  // namespace rotline
