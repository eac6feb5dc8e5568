#include "game/menus/model_stills.h"

#include <algorithm>
#include <chrono>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture_library.h"
#include "engine/scene/templates.h"

namespace rotline {
namespace {

// A still is wider than one pixel; the stand-in is a single clear one.
bool made(const std::string& texture) {
    eng::TextureLibrary& library = eng::TextureLibrary::current();
    return library.has(texture) && library.get(texture).width > 1;
}

// Walks the tree depth first. A switched-off or left-out object ends its branch, so its children
// are not drawn either.
void gather(const eng::SceneObject& object, const glm::mat4& toModel, const std::vector<std::string>& leaveOut,
            std::vector<eng::StillPart>& parts, bool root = false) {
    // A root stored switched off is still pictured: a level waits so for its manager.
    if ((!root && !object.activeSelf()) || std::count(leaveOut.begin(), leaveOut.end(), object.name)) return;
    // Only this object's own mesh is skipped here when disabled or transparent; its children are
    // still visited.
    if (auto* r = object.getComponent<eng::MeshRenderer>(); r && r->enabled() && !r->transparent)
        parts.push_back({&eng::MeshLibrary::get(r->mesh.name), toModel * eng::worldMatrix(object.transform()), r->color});
    for (std::size_t i = 0; i < object.transform().childCount(); ++i)
        gather(object.transform().child(i).object(), toModel, leaveOut, parts);
}

}  // namespace

std::vector<eng::StillPart> modelParts(const eng::SceneObject& prototype, const std::vector<std::string>& leaveOut) {
    const eng::Transform* model = prototype.transform().find("Model");
    const eng::SceneObject& root = model ? model->object() : prototype;
    std::vector<eng::StillPart> parts;
    // The inverse cancels the root's own placement: with no rotation or scale, a root at x = 5 and
    // a child at x = 7 put the child at 2.
    gather(root, glm::inverse(eng::worldMatrix(root.transform())), leaveOut, parts, true);
    return parts;
}

void ModelStills::onCreate() {
    eng::Pixels clear{1, 1, {0, 0, 0, 0}};
    for (const std::string& name : templates) {
        if (made(textureOf(name))) continue;
        if (!eng::TextureLibrary::current().has(textureOf(name))) eng::TextureLibrary::current().put(textureOf(name), clear);
        waiting_.push_back(name);
    }
}

// One template a frame is read and handed to a worker, so no frame waits for them all.
void ModelStills::onFrame() {
    // Runs even with an empty queue, since the last stills finish after their names have left it.
    takeFinished(false);
    if (waiting_.empty()) return;
    std::string next = waiting_.front();
    waiting_.erase(waiting_.begin());
    startDrawing(next);
}

// The stills being drawn are kept for the next scene.
void ModelStills::onDestroy() { takeFinished(true); }

void ModelStills::startDrawing(const std::string& templateName) {
    std::vector<std::string> problems;
    const eng::SceneObject* prototype = eng::World::current().service<eng::Templates>().prototype(templateName, problems);
    if (!prototype) {
        for (const std::string& p : problems) eng::logError("pictures: [" + templateName + "] " + p);
        // The name has already left the queue, so the clear texture stays for this scene.
        return;
    }
    std::vector<eng::StillPart> parts = modelParts(*prototype, leaveOut);
    const eng::StillView view{width, height, yaw, pitch};
    // The parts are moved and the view copied into the task, so the worker never touches this
    // component.
    drawing_.emplace_back(textureOf(templateName), std::async(std::launch::async, [parts = std::move(parts), view] {
                              return eng::drawStill(parts, view);
                          }));
}

void ModelStills::takeFinished(bool wait) {
    for (auto it = drawing_.begin(); it != drawing_.end();) {
        // A zero timeout only asks whether the still is ready; with wait set, get() below blocks
        // instead.
        if (!wait && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        eng::TextureLibrary::current().put(it->first, it->second.get());
        // get() can be called once per future, so the entry goes as soon as its still is stored.
        it = drawing_.erase(it);
    }
}

}  // namespace rotline
