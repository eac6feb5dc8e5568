#pragma once
#include "game/arsenal/firearm.h"

namespace rotline {

// Burns fuel while its flames run: 5 a second out of the tank while "Fire1" is held, the
// flame particle systems under `flames` emitting meanwhile. It does no damage itself: a
// flame system carrying `flamedamage` hurts what its particles hit. The tank is refilled
// from the shared reserve; the clip count shows the fuel left, rounded.
class flamethrower : public Firearm {
public:
    eng::Ref<eng::Transform> flames;

    static constexpr float kBurnRate = 5;        // fuel a second
    static constexpr float kFlameEmission = 50;  // particles a second while burning

    void onStart() override;
    void onFrame() override;
    void reload() override;

    float fuel() const { return fuel_; }

    static void describe(eng::Describe<flamethrower>& d) {
        describeFirearm(d);
        d.field("flames", &flamethrower::flames);
    }

protected:
    std::string missingReference() override;
    std::optional<float> gunDamage() const override { return std::nullopt; }
    void clipLoaded() override { fuel_ = static_cast<float>(currentammo); }

private:
    bool flameOff() const;
    void burn(bool on);

    float fuel_ = 0;
};

}  // namespace rotline
