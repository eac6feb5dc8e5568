/*
 * Turns a camera's transform and lens settings into view and projection matrices, and converts
 * points between world and screen. Enabled cameras sit in a shared list that main() searches. Eye
 * space is left-handed with +z ahead, and both point conversions rely on that to use z as
 * distance.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/enabled_list.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {

glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }
// glm's constructor takes w first.
glm::quat toGlm(Quat q) { return {q.w, q.x, q.y, q.z}; }

}  // namespace

// Many components ask for the main camera every frame.
void Camera::onEnable() { EnabledList<Camera>::add(*this); }
void Camera::onDisable() { EnabledList<Camera>::remove(*this); }

ScreenSize screenSize() {
    if (World::exists())
        if (auto* r = World::current().findService<Renderer>()) return r->screen();
    return {};
}

glm::mat4 worldMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1), toGlm(t.position())) * glm::mat4_cast(toGlm(t.rotation()));
    return glm::scale(m, toGlm(t.lossyScale()));
}

// The first tagged camera wins whatever its depth; among untagged ones a tie keeps the earlier in
// the list.
Camera* Camera::main() {
    if (!World::exists()) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : EnabledList<Camera>::in(World::current())) {
        if (c->object().compareTag("MainCamera")) return c;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

// Scale is left out, so a scaled camera object does not resize the world.
glm::mat4 Camera::view() const {
    glm::mat4 m = glm::translate(glm::mat4(1), toGlm(transform().position())) * glm::mat4_cast(toGlm(transform().rotation()));
    return glm::inverse(m);
}

glm::mat4 Camera::projection(float aspect, float farLimit) const {
    // Kept at twice the near plane or more, so the range never collapses: near 0.3 with a limit of
    // 0.5 gives 0.6.
    const float farPlane = farLimit > 0 ? std::max(nearClipPlane * 2, std::min(farClipPlane, farLimit)) : farClipPlane;
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farPlane);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    ScreenSize s = screenSize();
    glm::vec4 eye = view() * glm::vec4(toGlm(world), 1);
    glm::vec4 clip = projection(s.aspect()) * eye;
    // The point lies in the camera's own plane, where the divide has no result.
    if (clip.w == 0) return {0, 0, 0};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // On a 1280 × 720 screen, ndc (0.5, 0.5) becomes pixel (960, 180).
    return {(ndc.x * 0.5f + 0.5f) * s.width, (0.5f - ndc.y * 0.5f) * s.height, eye.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    ScreenSize s = screenSize();
    float ndcX = screen.x / s.width * 2 - 1, ndcY = 1 - screen.y / s.height * 2;
    float tanHalf = std::tan(glm::radians(fieldOfView) / 2);
    // Undoes the perspective divide by multiplying by the distance: at 60 degrees and z = 10, the
    // top edge lies 10 × 0.577 = 5.77 above the axis.
    glm::vec4 eye{ndcX * tanHalf * s.aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z, 1};
    glm::vec4 w = glm::inverse(view()) * eye;
    return {w.x, w.y, w.z};
}

}  // namespace eng
