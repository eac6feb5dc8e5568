#pragma once
// Enabled components of one type across every loaded scene, active objects only.
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace eng {

template <class T>
std::vector<T*> enabledInScenes(const World& world) {
    std::vector<T*> out;
    for (const auto& scene : world.scenes())
        for (const auto& root : scene->roots())
            for (T* c : root->getComponentsInChildren<T>())
                if (c->enabled()) out.push_back(c);
    return out;
}

}  // namespace eng
