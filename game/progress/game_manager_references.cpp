#include "game/progress/game_manager_references.h"

#include "engine/core/world.h"

namespace rotline {
namespace {

// The first live object carrying the tag, as the engine walks its components.
eng::SceneObject* findWithTag(const std::string& tag) {
    eng::SceneObject* found = nullptr;
    eng::World::current().forEachLive([&](eng::Component& c) {
        if (!found && c.object().compareTag(tag)) found = &c.object();
    });
    return found;
}

}  // namespace

std::string GameManager_References::_PlayerTag;
std::string GameManager_References::_Detect;
std::string GameManager_References::_EnemyTag;
eng::Ref<eng::SceneObject> GameManager_References::_Player;

void GameManager_References::onEnable() {
    _PlayerTag = PlayerTag;
    _EnemyTag = EnemyTag;
    _Detect = Detect;
    _Player = findWithTag(_PlayerTag);
}

}  // namespace rotline
