#pragma once
#include "game/arsenal/firearm.h"

namespace rotline {

// A rocket launcher: the loaded rocket shows on the tube, leaves with the shot and is
// back once the reload has put the next one in. It reloads only when empty.
class RPG : public Firearm {
public:
    eng::TemplateRef projectile;
    eng::Ref<eng::Transform> projectilePos;
    eng::Ref<eng::Transform> rocket;
    eng::Ref<eng::Transform> muzzlesmoke;
    int ammoToReload = 0;

    void fire() override;

    static void describe(eng::Describe<RPG>& d) {
        describeFirearm(d);
        d.field("projectile", &RPG::projectile)
            .field("projectilePos", &RPG::projectilePos)
            .field("rocket", &RPG::rocket)
            .field("muzzlesmoke", &RPG::muzzlesmoke)
            .field("ammoToReload", &RPG::ammoToReload);
    }

protected:
    std::string missingReference() override;
    std::optional<float> gunDamage() const override { return std::nullopt; }
    const char* reloadButton() const override { return nullptr; }
    void fireWhenEmpty() override { playOn(*myAudioSource, emptySound); }
    void idleWhenEmpty() override {}
    void discharge() override;
    void emitSmoke() override;
    void clipLoaded() override { rocket->object().setActive(true); }
    float refillShare() const override { return 0.2f; }
};

}  // namespace rotline
