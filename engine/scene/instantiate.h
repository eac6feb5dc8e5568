#pragma once
// Copies of object trees: from a template's prototype or from any object, live or not.
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/scene/templates.h"

namespace eng {

// A deep copy outside any scene: objects with their name, tag, layer, active flag and
// local transform, components with their enabled flag and described fields. References
// into the copied tree point at the copies; references out of it stay as they were.
std::unique_ptr<SceneObject> copyTree(const SceneObject& original);
// The same with only the components `keep` accepts: a level's looks without its play.
std::unique_ptr<SceneObject> copyTree(const SceneObject& original, const std::function<bool(const Component&)>& keep);

// A copy named "<name>(Clone)" under `parent`, or a root of the active scene; its
// hooks run at once, the original's do not.
SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
// The same from a template, placed at a world position and rotation. Throws when the
// template does not load.
SceneObject& instantiate(const TemplateRef& ref, Vec3 position, Quat rotation, Transform* parent = nullptr);

}  // namespace eng
