#pragma once
#include "game/arsenal/firearm.h"

namespace rotline {

// Throws one burning bottle at a time: the lighter flares, the rag catches, the bottle
// leaves the hand and the next comes up from the bottles it carries (`ammo`). Those are
// its own, counted on the ammunition label: a throw leaves the shared reserve of rounds,
// and the saved one, as they were.
// With none left the hand shows empty and "Fire1" only clicks.
class molotov : public Firearm {
public:
    eng::ClipRef emptyAnim;
    eng::ClipRef idleAnim;
    float idleAnimSpeed = 0.4f;
    eng::TemplateRef projectile;
    float throwforce = 200;
    eng::Ref<eng::Transform> lighterparticles;
    eng::Ref<eng::Transform> bottleparticles;
    eng::Ref<eng::Transform> handmolotov;

    molotov() {
        speed = 3;
        ammo = 5;
        currentammo = 1;
        clipSize = 1;
    }

    void onFrame() override;
    void onstart() override;
    void fire() override;
    void doRetract() override;

    static void describe(eng::Describe<molotov>& d) {
        describeFirearm(d);
        d.field("emptyAnim", &molotov::emptyAnim)
            .field("idleAnim", &molotov::idleAnim)
            .field("idleAnimSpeed", &molotov::idleAnimSpeed)
            .field("projectile", &molotov::projectile)
            .field("throwforce", &molotov::throwforce)
            .field("lighterparticles", &molotov::lighterparticles)
            .field("bottleparticles", &molotov::bottleparticles)
            .field("handmolotov", &molotov::handmolotov);
    }

protected:
    std::string missingReference() override;
    std::optional<float> gunDamage() const override { return std::nullopt; }
    bool countsAmmunition() const override { return false; }

private:
    bool outOfBottles() const { return ammo == 0 && currentammo < 1; }
    void showBottles();
    eng::Sequence throwing(float length);
};

}  // namespace rotline
