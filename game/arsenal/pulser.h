#pragma once
#include "game/arsenal/firearm.h"

namespace rotline {

// A projectile firearm without shells. Pressing fire with nothing left buys a fresh
// 200 at the reload price, whatever the cash.
class pulser : public Firearm {
public:
    float damage = 0;
    eng::TemplateRef projectile;
    eng::Ref<eng::Transform> projectilePos;

    static void describe(eng::Describe<pulser>& d) {
        d.field("damage", &pulser::damage)
            .field("projectile", &pulser::projectile)
            .field("projectilePos", &pulser::projectilePos);
        describeFirearm(d);
    }

protected:
    void discharge() override;
    std::optional<float> gunDamage() const override { return damage; }
    void fireWhenEmpty() override;
    void idleWhenEmpty() override {}
};

}  // namespace rotline
