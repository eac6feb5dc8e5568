#include "game/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ads/local_ad_network.h"
#include "engine/app/quit.h"
#include "engine/core/log.h"
#include "engine/core/scene_query.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/nav/navigation.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/ui_taps.h"
#include "game/ads/ammo_rewards.h"
#include "game/arsenal/pickups.h"
#include "game/arsenal/raycastfire.h"
#include "game/arsenal/weaponselector.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_health.h"
#include "game/menus/main_menu_ui.h"
#include "game/player/look.h"
#include "game/player/playercontroller.h"
#include "game/progress/game_manager.h"
#include "game/progress/level_manager.h"
#include "game/progress/preferences.h"

namespace rotline {

namespace {

constexpr float kRiflemanUrgency = 12;  // metres
constexpr double kPanelRead = 4;        // real seconds the end panel is shown before the run ends
constexpr double kTapPause = 1;         // real seconds a button is in view before the tap
constexpr double kBriefingRead = 3;     // real seconds the briefing is read before it is closed
constexpr float kSightRange = 80;       // enemies farther off are not looked for
constexpr float kTurnGain = 0.3f;       // of the aim error turned per frame ...
constexpr float kTurnDamping = 1;       // ... less the turn already under way
constexpr float kOnTarget = 4;          // degrees: close enough to throw
constexpr float kApproach = 12;         // metres: walk closer when farther
constexpr float kAimFrom = 15;          // metres: hold the sights up when farther
constexpr float kBackOff = 6;           // metres: step back, still firing, when this close
constexpr float kReloadClear = 10;      // metres: no enemy this near to reload
constexpr float kMeleeReach = 2;
constexpr float kGroupRadius = 3.5f;
constexpr float kThrowMin = 6, kThrowMax = 25;
constexpr int kGroupSize = 3;
constexpr double kGrenadePause = 3;
constexpr double kStrafeSwing = 1.5;  // seconds each way
constexpr double kReplan = 0.5;       // seconds a route is followed before planning again
constexpr float kCornerReached = 0.6f;
constexpr double kStuckWindow = 1;
constexpr float kStuckDistance = 0.3f;
constexpr int kLowAmmo = 30;
constexpr double kSightMemory = 1.5;   // seconds an enemy out of sight is still the one fought
constexpr float kScanTurn = 0.15f;     // "Mouse X" while looking round for something to do
constexpr float kObjectiveGuard = 10;  // metres: an enemy this near is fought before walking on
// The menu's supplies
constexpr int kStockUp = 100;  // saved rounds below which a level is not started without buying
constexpr int kAmmoPrice = 250;
constexpr int kFewestToPlay = 50;  // rounds the level grid asks for
constexpr const char* kOpenShop = "/Canvas/MainMenu/Play";
constexpr const char* kBuyAmmo = "/Canvas/panel_weapons/Supplies/BuyAmmo";
constexpr const char* kFreeAmmo = "/Canvas/MainMenu/Video";

float degrees(float radians) { return radians * eng::kRadToDeg; }

float wrap180(float angle) {
    angle = std::fmod(angle + 180.0f, 360.0f);
    return angle < 0 ? angle + 180.0f : angle - 180.0f;
}

float yawOf(eng::Vec3 d) { return degrees(std::atan2(d.x, d.z)); }
float pitchOf(eng::Vec3 d) { return degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z))); }

eng::Vec3 flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

bool isLivingEnemy(const Enemy_Health* h) {
    return h && !h->dead && h->object().activeInHierarchy() && h->object().compareTag("Enemy");
}

// The enemy a hit belongs to, if it is still alive.
Enemy_Health* enemyHit(const eng::RaycastHit& hit) {
    if (!hit.transform) return nullptr;
    Enemy_Health* h = hit.transform->object().getComponentInParent<Enemy_Health>();
    return isLivingEnemy(h) ? h : nullptr;
}

// The layers the player's shots see: the gun's own, or all but the player's body.
eng::LayerMask shotMaskOf(const playercontroller& player) {
    const raycastfire* gun = player.object().getComponentInChildren<raycastfire>();
    return gun ? gun->mask : eng::LayerMask{~eng::LayerMask::of(player.object().layer).value};
}

// The first thing a ray meets past the player's own body, which holds the eye, as the
// player's shots see the level: through what they pass, and a body pressed into the
// player's face met at once.
bool firstHitPastPlayer(eng::Vec3 from, eng::Vec3 direction, float range, const eng::Transform& player, eng::LayerMask seen,
                        eng::RaycastHit& hit) {
    direction = direction.normalized();
    for (int tries = 0; tries < 3 && range > 0; ++tries) {
        if (!eng::Physics::raycastFromWithin(from, direction, hit, range, seen)) return false;
        if (!hit.transform->isChildOf(player)) return true;
        const float step = hit.distance + 0.05f;
        from = from + direction * step;
        range -= step;
    }
    return false;
}

// Where a person aims at a body: a little above the middle of its collider.
eng::Vec3 chestOf(const Enemy_Health& h) {
    if (auto* c = h.getComponent<eng::CapsuleCollider>(); c && c->enabled()) {
        eng::Bounds b = c->bounds();
        if (b.max.y > b.min.y) return {(b.min.x + b.max.x) / 2, eng::lerp(b.min.y, b.max.y, 0.65f), (b.min.z + b.max.z) / 2};
    }
    return h.transform().position() + eng::Vec3::up() * 1.3f;
}

void logLine(const char* format, auto... values) {
    char line[160];
    std::snprintf(line, sizeof line, format, values...);
    eng::logInfo(line);
}

}  // namespace

void AutoplayBot::sample(eng::InputState& state, double realTime) {
    // It plays as a keyboard-and-mouse player does, so the aids of touch and pad play never help it.
    eng::Input::current().useDevice(eng::InputDevice::KeyboardMouse);
    if (inMainMenu()) {
        started_ = false;
        shopAndPlay(realTime);
        return;
    }
    playercontroller* player = playercontroller::instance.get();
    const bool playing = player && player->object().activeInHierarchy() && player->mycamera;
    if (!started_) {
        if (!playing) return;
        beginStory();
    }
    noteKills();
    missions_.look();
    if (answerPanels(realTime) || answerOutOfAmmunition(realTime) || readBriefing(realTime)) return;
    // The end is told even when the player's body is gone.
    if (tellTheEnd(realTime) || !playing) return;
    play(state, *player);
}

void AutoplayBot::beginStory() {
    started_ = true;
    startTime_ = eng::Time::time();
    kills_ = 0;
    living_.clear();
    lastTarget_ = {};
    endTold_ = false;
    panelSince_ = -1;
    missions_ = MissionWatch{};
    logLine("autoplay: level %d started", Preferences::Instance().Level());
}

// An ad card is closed once it lets them; after a video's thanks they play on.
bool AutoplayBot::answerPanels(double realTime) { return tapFirstOf({"op:btn_close", "op:btn_resume2"}, realTime); }

// Out of ammunition a person watches the video for more when one is on offer, and
// otherwise goes back to the menu to buy some; a video that failed is not tried again.
bool AutoplayBot::answerOutOfAmmunition(double realTime) {
    GameManager* game = GameManager::instance.get();
    if (!game) return false;
    const bool asked = game->PnAmmo && game->PnAmmo->activeInHierarchy();
    const bool failed = game->pnfailed && game->pnfailed->activeInHierarchy();
    if (!asked && !failed) return false;
    // The video tapped for is playing over the panel: a person watches it to the end.
    const auto* ads = eng::World::current().findService<eng::LocalAdNetwork>();
    if (ads && ads->isShowing()) return true;
    const bool watch = asked && videoOnOffer();
    tapWhenReady(watch ? "op:btn_video" : "op:btn_MainMenu", realTime, kTapPause);
    return true;
}

bool AutoplayBot::videoOnOffer() {
    const AmmoRewards* rewards = AmmoRewards::instance.get();
    return rewards && rewards->load;
}

bool AutoplayBot::inMainMenu() {
    const MainMenuUI* menu = MainMenuUI::instance.get();
    return menu && menu->object().activeInHierarchy();
}

// In the menu: close what a buy or a video opened, stock up on ammunition when it runs
// low (buying it, or a free video), then on through the level grid to the saved level.
void AutoplayBot::shopAndPlay(double realTime) {
    if (tapFirstOf({"op:BackPanel", "op:btn_Continue", "op:btn_Continue2", "op:btn_Exit_No"}, realTime)) return;
    Preferences& prefs = Preferences::Instance();
    if (prefs.TotalAmmo() < kStockUp) {
        if (prefs.Cash() >= kAmmoPrice && tapFirstOf({kBuyAmmo, kOpenShop, "op:back2"}, realTime)) return;
        if (videoOnOffer() && tapFirstOf({kFreeAmmo, "op:back", "op:btn_back"}, realTime)) return;
        // Too few rounds for the level grid to let it out, and nothing to get more with.
        if (prefs.TotalAmmo() < kFewestToPlay) {
            if (!quitAsked_) eng::logInfo("autoplay: out of ammunition, with no video on offer and no cash to buy more");
            quitAsked_ = true;
            eng::World::current().service<eng::QuitRequest>().request();
            return;
        }
    }
    const int level = std::clamp(prefs.Level(), 1, std::max(1, prefs.LevelUnlock()));
    const std::string levelButton = "/Canvas/panelLevel/Grid/Level" + std::to_string(level);
    tapFirstOf({levelButton.c_str(), "op:btn_Play", kOpenShop}, realTime);
}

// The first of the buttons that can be tapped now, once it has been in view a moment.
bool AutoplayBot::tapFirstOf(std::initializer_list<const char*> targets, double realTime) {
    for (const char* target : targets)
        if (eng::ui::canTap(eng::World::current(), target)) {
            tapWhenReady(target, realTime, kTapPause);
            return true;
        }
    return false;
}

// The level's briefing is read for a few seconds before anything else, then closed with its button.
bool AutoplayBot::readBriefing(double realTime) {
    if (!eng::ui::canTap(eng::World::current(), "op:btnCloseBriefing")) return false;
    tapWhenReady("op:btnCloseBriefing", realTime, kBriefingRead);
    return true;
}

// A button is tapped once it has been in view for a moment, as a person reads first.
bool AutoplayBot::tapWhenReady(const std::string& target, double realTime, double pause) {
    eng::World& world = eng::World::current();
    if (!eng::ui::canTap(world, target)) {
        tappableSince_ = -1;
        return false;
    }
    if (tappableSince_ < 0) tappableSince_ = realTime;
    if (realTime - tappableSince_ < pause) return false;
    if (eng::ui::tapButton(world, target)) eng::logInfo("autoplay: tap " + target);
    tappableSince_ = -1;
    return true;
}

void AutoplayBot::noteKills() {
    int fallen = 0;
    std::erase_if(living_, [&](const eng::Ref<Enemy_Health>& h) {
        if (!h) return true;
        fallen += h->dead;
        return h->dead;
    });
    // Several may fall in one frame; each line shows the cash as it stood after that kill.
    const int reward = LevelManager::instance ? LevelManager::instance->ZombieKillReawrd : 0;
    const int cash = Preferences::Instance().Cash();
    for (int i = fallen - 1; i >= 0; --i) logLine("autoplay: kill %d: +%d cash (cash %d)", ++kills_, reward, cash - reward * i);
    for (Enemy_Health* h : eng::enabledInScenes<Enemy_Health>(eng::World::current()))
        if (isLivingEnemy(h) && std::find(living_.begin(), living_.end(), h) == living_.end()) living_.emplace_back(h);
}

// True once the level is decided: the story ends, and the run with the panel.
bool AutoplayBot::tellTheEnd(double realTime) {
    GameManager* game = GameManager::instance.get();
    if (!game || !(game->isCompleted || game->isOver)) return false;
    if (!endTold_) {
        endTold_ = true;
        logLine("autoplay: %s after %.1f s of game time", game->isCompleted ? "level complete" : "game over",
                eng::Time::time() - startTime_);
    }
    const eng::Ref<eng::SceneObject>& panel = game->isCompleted ? game->pnLevelComplete : game->pnGameOver;
    // The panel stays up a moment once no ad covers it, as a person reads it (and a
    // screenshot catches it).
    const auto* ads = eng::World::current().findService<eng::LocalAdNetwork>();
    const bool covered = ads && ads->isShowing();
    if (panel && panel->activeInHierarchy() && !covered && panelSince_ < 0) panelSince_ = realTime;
    if (!quitAsked_ && panelSince_ >= 0 && realTime - panelSince_ >= kPanelRead) {
        quitAsked_ = true;
        eng::World::current().service<eng::QuitRequest>().request();
    }
    // A completed level still has its few seconds of play before the panel.
    return game->isOver || quitAsked_;
}

void AutoplayBot::play(eng::InputState& state, playercontroller& player) {
    View view;
    view.eye = player.mycamera->position();
    view.forward = player.mycamera->forward();
    view.yaw = yawOf(view.forward);
    view.pitch = pitchOf(view.forward);
    view.shotMask = shotMaskOf(player);
    walking_ = false;

    std::vector<Sighting> seen = sightEnemies(view, player.transform());
    // The one being fought stays the target while it is in sight: switching between two at
    // arm's length each frame, the aim would settle on neither.
    auto visible = std::find_if(seen.begin(), seen.end(), [&](const Sighting& s) {
        return s.visible && s.enemy == lastTarget_.get() && s.distance < kBackOff;
    });
    if (visible == seen.end()) visible = std::find_if(seen.begin(), seen.end(), [](const Sighting& s) { return s.visible; });
    // One seen a moment ago is still fought: a step that hides it behind a corner would
    // otherwise turn the bot to another, and the step back show it again, for good.
    const double now = eng::Time::time();
    if (visible != seen.end()) {
        lastTarget_ = eng::Ref<Enemy_Health>(visible->enemy);
        lastTargetSeen_ = now;
    } else if (now - lastTargetSeen_ < kSightMemory) {
        visible = std::find_if(seen.begin(), seen.end(), [&](const Sighting& s) { return s.enemy == lastTarget_.get(); });
    }
    if (goForObjective(state, player, view, seen)) {
        // walking there
    } else if (visible != seen.end()) {
        engage(state, player, view, *visible, seen);
    } else if (!fetchSupplies(state, player, view)) {
        if (!seen.empty()) walkTo(state, player, view, seen.front().enemy->transform().position(), true);
        else if (!goForTarget(state, player, view)) state.axes["Mouse X"] = kScanTurn;
    }
    manageWeapon(state, player, seen);
    // Held by a crowd at arm's length is not stuck on a ledge: a jump would only lift the
    // aim over their heads.
    if (visible == seen.end() || visible->distance > kBackOff) jumpWhenStuck(state, player);
    lastYaw_ = view.yaw;
    lastPitch_ = view.pitch;
}

// Living enemies, nearest first, seen or not (the radar shows those behind houses, and
// they are walked to); a rifleman counts as nearer than he is, since he hurts from afar.
std::vector<AutoplayBot::Sighting> AutoplayBot::sightEnemies(const View& view, const eng::Transform& player) const {
    std::vector<Sighting> out;
    for (const eng::Ref<Enemy_Health>& h : living_) {
        if (!isLivingEnemy(h.get())) continue;
        Sighting s{h.get(), chestOf(*h), 0, 0, false};
        s.distance = distance(view.eye, s.chest);
        if (s.distance > kSightRange) continue;
        s.urgency = s.distance - (h->getComponent<Enemy_GunAttack>() ? kRiflemanUrgency : 0);
        eng::RaycastHit hit;
        s.visible = firstHitPastPlayer(view.eye, s.chest - view.eye, s.distance + 1, player, view.shotMask, hit) && enemyHit(hit) == s.enemy;
        out.push_back(s);
    }
    std::sort(out.begin(), out.end(), [](const Sighting& a, const Sighting& b) { return a.urgency < b.urgency; });
    return out;
}

void AutoplayBot::engage(eng::InputState& state, playercontroller& player, const View& view, const Sighting& target,
                         const std::vector<Sighting>& seen) {
    if (target.distance > kAimFrom) state.buttons.insert("Aim");
    lookAt(state, player, view, target.chest);

    eng::RaycastHit hit;
    if (firstHitPastPlayer(view.eye, view.forward, kSightRange, player.transform(), view.shotMask, hit) && enemyHit(hit))
        state.buttons.insert("Fire1");

    const eng::Vec3 toTarget = flat(target.enemy->transform().position() - player.transform().position());
    if (target.distance > kApproach) {
        walkTo(state, player, view, target.enemy->transform().position(), false);
    } else if (target.distance < kBackOff) {
        walkAlong(state, view, -toTarget);
    } else {
        // A step to one side and then the other spoils the aim of anything shooting back.
        const bool left = static_cast<long long>(eng::Time::time() / kStrafeSwing) % 2 == 0;
        const eng::Vec3 side = eng::Vec3{toTarget.z, 0, -toTarget.x} * (left ? -1.0f : 1.0f);
        walkAlong(state, view, side);
    }

    weaponselector* selector = player.inventory.get();
    if (!selector || selector->grenade < 1 || eng::Time::time() < nextGrenade_) return;
    if (target.distance < kThrowMin || target.distance > kThrowMax) return;
    const int group = static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const Sighting& s) {
        return s.visible && distance(s.chest, target.chest) <= kGroupRadius;
    }));
    if (group >= kGroupSize && std::fabs(wrap180(yawOf(target.chest - view.eye) - view.yaw)) < kOnTarget) {
        state.buttons.insert("ThrowGrenade");
        nextGrenade_ = eng::Time::time() + kGrenadePause;
    }
}

// Reload in a quiet moment; the butt of the gun when the clip is dry and they are close.
void AutoplayBot::manageWeapon(eng::InputState& state, playercontroller& player, const std::vector<Sighting>& seen) {
    weaponselector* selector = player.inventory.get();
    if (!selector) return;
    const int clip = selector->currentammo;
    fullClip_ = std::max(fullClip_, clip);
    const float nearest = seen.empty() ? kSightRange : seen.front().distance;
    if (fullClip_ == 0) return;  // nothing to reload: a blade or an empty hand
    if (clip * 4 <= fullClip_ && nearest > kReloadClear) state.buttons.insert("Reload");
    if (clip == 0 && nearest < kMeleeReach) state.buttons.insert("Melee");
}

// Low on ammunition or out of grenades, with nothing in sight: walk over the nearest pick-up that helps.
bool AutoplayBot::fetchSupplies(eng::InputState& state, playercontroller& player, const View& view) {
    weaponselector* selector = player.inventory.get();
    if (!selector) return false;
    const bool needAmmo = selector->reserve() >= 0 && selector->reserve() + selector->currentammo < kLowAmmo;
    const bool needGrenades = selector->grenade < 1;
    eng::World& world = eng::World::current();
    const eng::Vec3 at = player.transform().position();
    const eng::Transform* nearest = nullptr;
    auto consider = [&](const PickupBase& p) {
        if (!nearest || distance(p.transform().position(), at) < distance(nearest->position(), at)) nearest = &p.transform();
    };
    if (needAmmo)
        for (const TriggerClip* p : eng::enabledInScenes<TriggerClip>(world)) consider(*p);
    if (needGrenades)
        for (const grenadepickup* p : eng::enabledInScenes<grenadepickup>(world)) consider(*p);
    if (!nearest) return false;
    walkTo(state, player, view, nearest->position(), true);
    return true;
}

// A place to reach, once it is time for it, comes first, unless something is already close enough to hurt.
bool AutoplayBot::goForObjective(eng::InputState& state, playercontroller& player, const View& view,
                                 const std::vector<Sighting>& seen) {
    const std::optional<eng::Vec3> place = missions_.objective();
    if (!place) return false;
    const bool threatened =
        std::any_of(seen.begin(), seen.end(), [](const Sighting& s) { return s.visible && s.distance < kObjectiveGuard; });
    if (threatened) return false;
    walkTo(state, player, view, *place, true);
    return true;
}

// With no enemy left in sight range, the target the radar shows is where to look.
bool AutoplayBot::goForTarget(eng::InputState& state, playercontroller& player, const View& view) {
    const std::optional<eng::Vec3> place = missions_.target(player.transform().position());
    if (!place) return false;
    walkTo(state, player, view, *place, true);
    return true;
}

// Along the navmesh when there is one, else straight; looking where it goes when asked.
void AutoplayBot::walkTo(eng::InputState& state, playercontroller& player, const View& view, eng::Vec3 goal, bool lookAlong) {
    const eng::Vec3 body = player.transform().position();
    const double now = eng::Time::time();
    if (routeTime_ < 0 || now - routeTime_ > kReplan || distance(goal, routeGoal_) > 1) {
        if (!eng::NavMesh::findPath(body, goal, route_)) route_ = {goal};
        routeGoal_ = goal;
        routeTime_ = now;
    }
    while (route_.size() > 1 && flat(route_.front() - body).length() < kCornerReached) route_.erase(route_.begin());
    const eng::Vec3 corner = route_.front();
    const eng::Vec3 way = flat(corner - body);
    if (way.length() < kCornerReached) return;
    if (lookAlong) lookAt(state, player, view, corner + eng::Vec3::up() * (view.eye.y - body.y));
    walkAlong(state, view, way);
}

// A proportional turn with damping: the look components turn by "Mouse X"/"Mouse Y" times
// their sensitivity each frame and ease the view after it, so the turn already on its way
// is taken off to stop without swinging past.
void AutoplayBot::lookAt(eng::InputState& state, playercontroller& player, const View& view, eng::Vec3 point) {
    const bool aiming = state.buttons.contains("Aim");
    auto sensitivity = [aiming](const LookBase* look) { return look ? look->turnPerUnit(aiming) : 6.0f; };
    const LookBase* yawLook = player.rotatescript.get();
    const LookBase* pitchLook = player.recoilCamera ? player.recoilCamera->object().getComponent<camerarotate>() : nullptr;
    const eng::Vec3 to = point - view.eye;
    const float yawError = wrap180(yawOf(to) - view.yaw);
    const float pitchError = pitchOf(to) - view.pitch;
    const float yawTurn = wrap180(view.yaw - lastYaw_);
    const float pitchTurn = view.pitch - lastPitch_;
    state.axes["Mouse X"] = std::clamp((kTurnGain * yawError - kTurnDamping * yawTurn) / sensitivity(yawLook), -1.0f, 1.0f);
    state.axes["Mouse Y"] = std::clamp((kTurnGain * pitchError - kTurnDamping * pitchTurn) / sensitivity(pitchLook), -1.0f, 1.0f);
}

// The controller walks along the camera's heading: "Vertical" ahead, "Horizontal" to the right.
void AutoplayBot::walkAlong(eng::InputState& state, const View& view, eng::Vec3 direction) {
    const eng::Vec3 d = flat(direction).normalized();
    const eng::Vec3 ahead = flat(view.forward).normalized();
    const eng::Vec3 right{ahead.z, 0, -ahead.x};
    state.axes["Vertical"] = dot(d, ahead);
    state.axes["Horizontal"] = dot(d, right);
    walking_ = true;
}

// Pushing on without getting anywhere: a ledge or a crate in the way, so jump.
void AutoplayBot::jumpWhenStuck(eng::InputState& state, const playercontroller& player) {
    const eng::Vec3 body = player.transform().position();
    const double now = eng::Time::time();
    if (!walking_ || now - stuckCheckTime_ > 2 * kStuckWindow) {
        stuckCheckAt_ = body;
        stuckCheckTime_ = now;
        return;
    }
    if (now - stuckCheckTime_ < kStuckWindow) return;
    if (flat(body - stuckCheckAt_).length() < kStuckDistance) state.buttons.insert("Jump");
    stuckCheckAt_ = body;
    stuckCheckTime_ = now;
}

}  // namespace rotline
