#include "game/arsenal/weapon_rack.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/instantiate.h"
#include "game/arsenal/weaponselector.h"

namespace rotline {
namespace {

// Stays arrive with the physics steps, the press with the frame: a stay this recent
// still counts as standing at the rack.
constexpr double kStayCounts = 0.1;

void putOnDefaultLayer(eng::SceneObject& object) {
    object.layer = 0;
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) putOnDefaultLayer(object.transform().child(i).object());
}

}  // namespace

void WeaponRack::onStart() {
    if (!player) player = eng::World::current().find("playerController");
    selector_ = player->getComponent<weaponselector>();
    showModel(selector_->Weapons.at(static_cast<std::size_t>(weaponNumber))->object());
}

// The rack shows the very model the rig holds, so a weapon added to the rig needs no
// model of its own here: only its meshes, on the world's layer (the rig's own layer is
// drawn by the weapon camera alone), centred on the mount.
void WeaponRack::showModel(const eng::SceneObject& weapon) {
    const eng::Transform* model = weapon.transform().find("Model");
    const eng::SceneObject& source = model ? model->object() : weapon;
    auto leftOut = [&](const eng::SceneObject& part) {
        for (const eng::Transform* t = &part.transform(); t && t != &source.transform(); t = t->parent())
            if (std::count(leaveOut.begin(), leaveOut.end(), t->object().name)) return true;
        return false;
    };
    auto copy = eng::copyTree(
        source, [&](const eng::Component& c) { return dynamic_cast<const eng::MeshRenderer*>(&c) && !leftOut(c.object()); });
    copy->name = "Shown";
    copy->setActive(true);
    putOnDefaultLayer(*copy);
    copy->transform().setLocalPosition({});
    copy->transform().setLocalRotation(eng::Quat::identity());
    eng::SceneObject& placed = mount->addChild(std::move(copy));
    shown_ = &placed;

    const auto parts = placed.getComponentsInChildren<eng::MeshRenderer>();
    if (parts.empty()) return;
    eng::Vec3 middle;
    for (const eng::MeshRenderer* part : parts) middle = middle + part->transform().position();
    middle = middle * (1.0f / static_cast<float>(parts.size()));
    placed.transform().setPosition(placed.transform().position() + (mount->position() - middle));
}

// A weapon in the middle of its reload holds the selector (it lets go when the reload ends);
// swapping it away then would stop the reload for good, so the press waits for another.
void WeaponRack::onFrame() {
    const bool inside = playerStayedAt_ >= 0 && eng::Time::time() - playerStayedAt_ <= kStayCounts;
    if (!inside || taken || !selector_->canswitch || !eng::Input::current().buttonDown("Action")) return;
    taken = true;
    selector_->weaponLent(weaponNumber);
    selector_->playSwithSound();
    shown_->setActive(false);
}

void WeaponRack::onTriggerStay(eng::Collider& other) {
    if (other.object().compareTag("Player")) playerStayedAt_ = eng::Time::time();
}

}  // namespace rotline
