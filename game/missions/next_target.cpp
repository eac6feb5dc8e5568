#include "game/missions/next_target.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/enemies/enemy_health.h"
#include "game/missions/tween_animation.h"
#include "game/progress/game_manager.h"
#include "game/progress/map_marker.h"

namespace rotline {

void NextTarget::onStart() { Enemy_Health::KillsCounter = 0; }

// Three independent checks, each passed only on more kills than its threshold.
void NextTarget::onFrame() {
    const int kills = Enemy_Health::KillsCounter;
    if (kills > kills1 && complete) {
        dropFromRadar(OldTarget, "OldTarget");
        next_target->setActive(true);
        complete = false;
        announce(false);
    }
    if (kills > Kills2 && complete2) {
        complete2 = false;
        if (!next_target2) {
            GameManager::instance->LevelComplete();
        } else {
            dropFromRadar(next_target, "next_target");
            next_target2->setActive(true);
            announce(true);
        }
    }
    if (Kills3 != 0 && kills > Kills3 && complete3) {
        GameManager::instance->LevelComplete();
        complete3 = false;
    }
}

// A target without a marker still gives way to the next; the scene is told once.
void NextTarget::dropFromRadar(const eng::Ref<eng::SceneObject>& target, const char* field) const {
    MapMarker* marker = target ? target->getComponent<MapMarker>() : nullptr;
    if (!marker) {
        eng::logWarn("missions: [" + (target ? target->name : std::string(field)) + "] of " + object().name +
                     " has no MapMarker to take off the radar");
        return;
    }
    marker->isActive = false;
}

// The second target restarts the radar's pulse, which already ran for the first.
void NextTarget::announce(bool fromTheStart) const {
    if (!Map) return;
    auto pulse = [fromTheStart](eng::SceneObject& o) {
        if (auto* tween = o.getComponent<TweenAnimation>()) fromTheStart ? tween->restart() : tween->play();
    };
    pulse(*Map);
    if (Map->transform().childCount() > 0) pulse(Map->transform().child(0).object());
    if (auto* sound = Map->getComponent<eng::AudioSource>()) sound->play();
}

}  // namespace rotline
