/*
 * Copies tag names from a component in the scene into static members, so other code can read them
 * without a reference to that component. Enabling it triggers the copy and then a tag search
 * through the loaded scenes for the player. The statics are shared, so the last instance enabled
 * decides their values.
 */
#include "game/progress/game_manager_references.h"

#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace rotline {
namespace {

eng::SceneObject* findWithTag(const eng::Transform& at, const std::string& tag) {
    // An inactive object ends the search of its whole branch, children included.
    if (!at.object().activeInHierarchy()) return nullptr;
    if (at.object().compareTag(tag)) return &at.object();
    for (std::size_t i = 0; i < at.childCount(); ++i)
        if (eng::SceneObject* found = findWithTag(at.child(i), tag)) return found;
    return nullptr;
}

}  // namespace

eng::SceneObject* findWithTag(const std::string& tag) {
    for (const auto& scene : eng::World::current().scenes())
        for (const auto& root : scene->roots())
            if (eng::SceneObject* found = findWithTag(root->transform(), tag)) return found;
    return nullptr;
}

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
