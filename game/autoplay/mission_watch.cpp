/*
 * Follows the level's two mission objects frame by frame and logs each change once, since the
 * progress fields only move forward. look() has to run before the queries, because it finds the
 * objects and raises the count that objective() checks. target() also remembers the last place the
 * body reached, so the same target is not offered twice in a row.
 */
#include "game/autoplay/mission_watch.h"

#include "engine/core/log.h"
#include "engine/core/scene_query.h"
#include "engine/core/transform.h"
#include "game/missions/missions_cube.h"
#include "game/missions/next_target.h"

namespace rotline {
namespace {

constexpr float kTargetReached = 5;  // metres from a target's place

template <class T>
void findOnce(eng::Ref<T>& ref) {
    if (ref) return;
    auto found = eng::enabledInScenes<T>(eng::World::current());
    if (!found.empty()) ref = found.front();
}

}  // namespace

void MissionWatch::look() {
    findOnce(targets_);
    findOnce(cube_);
    if (targets_) {
        // With both flags set this is 1; complete cleared gives 2, and complete2 cleared with a
        // second target present gives 3. A jump from 1 to 3 logs targets 2 and 3 in one frame.
        const int shown = 1 + !targets_->complete + (!targets_->complete2 && targets_->next_target2);
        for (; shown_ < shown; ++shown_) eng::logInfo("autoplay: target " + std::to_string(shown_ + 1) + " shown");
    }
    if (!cube_) return;
    if (cube_->reached() && !reached_) {
        reached_ = true;
        eng::logInfo("autoplay: objective reached");
    }
    const bool film = cube_->m1anim && cube_->m1anim->activeSelf();
    // Latched, so that an inactive film before it has ever played is not taken for its end.
    filmShown_ = filmShown_ || film;
    if (filmShown_ && !film && !filmEnded_) {
        filmEnded_ = true;
        eng::logInfo("autoplay: cut-scene ended");
    }
}

// Its film leaves the player's spot to the enemies for a minute, so the place is
// reached once the first target is cleared and fewer of them are left.
std::optional<eng::Vec3> MissionWatch::objective() const {
    if (!cube_ || cube_->reached()) return std::nullopt;
    if (targets_ && shown_ < 2) return std::nullopt;
    return cube_->transform().position();
}

std::optional<eng::Vec3> MissionWatch::target(eng::Vec3 body) {
    eng::SceneObject* current = currentTarget();
    if (!current || current == visited_.get()) return std::nullopt;
    const eng::Vec3 at = current->transform().position();
    // Height is levelled out first, so only ground distance counts: offsets of 3 and 4 metres make
    // exactly 5, which is not yet reached.
    if (distance(eng::Vec3{at.x, body.y, at.z}, body) < kTargetReached) {
        visited_ = current;
        return std::nullopt;
    }
    return at;
}

eng::SceneObject* MissionWatch::currentTarget() const {
    if (!targets_) return nullptr;
    if (!targets_->complete2 && targets_->next_target2) return targets_->next_target2.get();
    if (!targets_->complete) return targets_->next_target.get();
    return targets_->OldTarget.get();
}

}  // namespace rotline
