#include "game/enemies/enemy_spawn.h"

#include <stdexcept>
#include <string>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/scene/instantiate.h"
#include "game/enemies/inside_unit_sphere.h"
#include "game/progress/game_manager_references.h"
#include "game/progress/level_manager.h"

namespace rotline {

void Enemy_Spawn::onStart() {
    // Kept for the scene to read; a level without a published player still spawns.
    if (GameManager_References::_Player) PlayerTransform = &GameManager_References::_Player->transform();
    SpawnObjectPoint(NumberToSpawn1, transformpoint1);
    SpawnObjectPoint(NumberToSpawn2, transformpoint2);
    SpawnObjectPoint(NumberToSpawn3, transformpoint3);
    SpawnObjectPoint(NumberToSpawn4, transformpoint4);
}

// A bad entry throws: the error line names this spawner, and it spawns nothing more,
// while the rest of the level plays on.
const eng::SceneObject& Enemy_Spawn::pickTemplate() const {
    const auto& all = LevelManager::instance->AllZombies;
    if (ZombiesIndexs.empty()) throw std::out_of_range("ZombiesIndexs is empty: no enemy template to spawn");
    const int index =
        ZombiesIndexs[static_cast<std::size_t>(eng::Random::current().range(0, static_cast<int>(ZombiesIndexs.size())))];
    if (index < 0 || index >= static_cast<int>(all.size()) || !all[static_cast<std::size_t>(index)])
        throw std::out_of_range("ZombiesIndexs entry " + std::to_string(index) + " names no enemy template: AllZombies holds " +
                                std::to_string(all.size()));
    return *all[static_cast<std::size_t>(index)];
}

void Enemy_Spawn::SpawnObjectPoint(int NumSpawn, eng::Ref<eng::Transform> point) {
    for (int i = 0; i < NumSpawn; ++i) {
        SpawnPosition = point->position() + insideUnitSphere() * kScatter;
        const eng::SceneObject& original = pickTemplate();
        // The drawn height is dropped for the template's own, which suits the level's
        // ground. Placed before the copy goes live, so its agent joins the navmesh there.
        std::unique_ptr<eng::SceneObject> copy = eng::copyTree(original);
        copy->name += "(Clone)";
        copy->transform().setLocalPosition({SpawnPosition.x, original.transform().position().y, SpawnPosition.z});
        copy->transform().setLocalRotation(point->rotation());
        object().scene()->addRoot(std::move(copy));
    }
}

}  // namespace rotline
