#pragma once
#include "game/arsenal/firearm.h"

namespace rotline {

// A projectile firearm with shells: each shot spawns the projectile template (a
// rocket, say), which does the damage itself.
class slugger : public ShellFirearm {
public:
    float Damage = 0;
    eng::TemplateRef projectile;
    eng::Ref<eng::Transform> projectilePos;

    static void describe(eng::Describe<slugger>& d) {
        d.field("Damage", &slugger::Damage)
            .field("projectile", &slugger::projectile)
            .field("projectilePos", &slugger::projectilePos);
        describeShells(d);
    }

protected:
    void discharge() override;
    std::optional<float> gunDamage() const override { return Damage; }
};

}  // namespace rotline
