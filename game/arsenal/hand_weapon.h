#pragma once
#include "game/arsenal/firearm.h"

namespace rotline {

// A melee member of the firearm family: no clip, no reserve, no ammunition label, and no
// reload, melee or aim of its own. It is readied out of any retract left by a throw cut
// short when it was put away.
class HandWeapon : public Firearm {
public:
    void reload() override {}

protected:
    std::optional<float> gunDamage() const override { return std::nullopt; }
    const char* reloadButton() const override { return nullptr; }
    const char* meleeButton() const override { return nullptr; }
    bool readsAim() const override { return false; }
    bool countsAmmunition() const override { return false; }
    void readied() override { retract = false; }
};

}  // namespace rotline
