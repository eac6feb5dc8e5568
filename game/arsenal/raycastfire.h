/*
 * Holds the tunables and entry points of the ray strike. fire repeats firebullet, and firebullet
 * and fireMelee both go through castSpread; the remaining private helpers serve firebullet. The
 * three entry points are also published as named operations, next to the fields.
 */
#pragma once
#include "engine/core/describe.h"
#include "engine/physics/contact.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/templates.h"

namespace rotline {

// The hit-scan strike of most firearms and of the melee attachments: rays from this
// object's forward, marks and blood by the surface tag, "Damage" to what was hit, and
// the gun damage handed to enemies.
class raycastfire : public eng::Component {
public:
    float force = 500;
    // Sent with the "Damage" message by each ray; hurtEnemy takes the player's current gun damage
    // instead, and melee a fixed 50.
    float damage = 50;
    float range = 100;
    // Must carry a playercontroller, whose CurrentGun_Damage hurtEnemy reads.
    eng::Ref<eng::SceneObject> PlayerController;
    eng::LayerMask mask;
    // Rays per call of fire, each with the full damage: 8 rays at 50 can send 400 in all, and 0
    // fires nothing.
    int projectilecount = 1;
    // Largest sideways and upward offset added to the forward direction, not an angle in degrees.
    float inaccuracy = 0.1f;
    eng::TemplateRef lineprefab;
    // Where the tracer line begins; the ray itself starts at this object's own position.
    eng::Ref<eng::Transform> currentmuzzle;
    eng::TemplateRef impactnormal;
    eng::TemplateRef impactconcrete;
    eng::TemplateRef impactwood;
    eng::TemplateRef impactblood;
    eng::TemplateRef impactwater;
    eng::TemplateRef impactmetal;
    eng::TemplateRef impactglass;
    eng::TemplateRef impactmelee;
    eng::TemplateRef impactnodecal;
    // For creatures other than those named Boss, Dog or NewBoss, which get BloodHit2.
    eng::TemplateRef BloodHit;
    eng::TemplateRef BloodHit2;
    eng::TemplateRef AllBlood;

    void fire();
    void firebullet();
    void fireMelee();

    static void describe(eng::Describe<raycastfire>& d) {
        d.field("force", &raycastfire::force)
            .field("damage", &raycastfire::damage)
            .field("range", &raycastfire::range)
            .field("PlayerController", &raycastfire::PlayerController)
            .field("mask", &raycastfire::mask)
            .field("projectilecount", &raycastfire::projectilecount)
            .field("inaccuracy", &raycastfire::inaccuracy)
            .field("lineprefab", &raycastfire::lineprefab)
            .field("currentmuzzle", &raycastfire::currentmuzzle)
            .field("impactnormal", &raycastfire::impactnormal)
            .field("impactconcrete", &raycastfire::impactconcrete)
            .field("impactwood", &raycastfire::impactwood)
            .field("impactblood", &raycastfire::impactblood)
            .field("impactwater", &raycastfire::impactwater)
            .field("impactmetal", &raycastfire::impactmetal)
            .field("impactglass", &raycastfire::impactglass)
            .field("impactmelee", &raycastfire::impactmelee)
            .field("impactnodecal", &raycastfire::impactnodecal)
            .field("BloodHit", &raycastfire::BloodHit)
            .field("BloodHit2", &raycastfire::BloodHit2)
            .field("AllBlood", &raycastfire::AllBlood)
            .op("fire", &raycastfire::fire)
            .op("firebullet", &raycastfire::firebullet)
            .op("fireMelee", &raycastfire::fireMelee);
    }

private:
    // True when something within length was hit, with hit filled in; callers must not read hit
    // otherwise.
    bool castSpread(float spread, float length, eng::RaycastHit& hit) const;
    void drawTracer(eng::Vec3 to) const;
    void spawnBlood(const eng::RaycastHit& hit) const;
    void hurtEnemy(eng::SceneObject& hitObject) const;
};

}  // namespace rotline
