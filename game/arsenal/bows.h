#pragma once
#include "game/arsenal/firearm.h"

namespace rotline {

// What the bow and the crossbow share: an arrow shown nocked until it is shot (the
// projectile template leaves from `projectilePos`), shown again 0.6 into the reload.
class ArrowFirer : public Firearm {
public:
    int ammoToReload = 1;
    eng::Ref<eng::Transform> arrow;
    eng::TemplateRef projectile;
    eng::Ref<eng::Transform> projectilePos;

protected:
    template <class C>
    static void describeArrows(eng::Describe<C>& d) {
        describeFirearm(d);
        d.field("ammoToReload", &ArrowFirer::ammoToReload)
            .field("arrow", &ArrowFirer::arrow)
            .field("projectile", &ArrowFirer::projectile)
            .field("projectilePos", &ArrowFirer::projectilePos);
    }

    std::string missingReference() override;
    void discharge() override;
    std::optional<float> gunDamage() const override { return std::nullopt; }
    void clipLoaded() override { arrow->object().setActive(true); }
    float refillShare() const override { return 0.6f; }
    // Nothing left anywhere: a click, and no offer of more.
    void fireWhenEmpty() override { playOn(*myAudioSource, emptySound); }
};

// Fires only once drawn: holding "Aim" plays the draw clip, and when it has ended the bow
// can shoot; letting go plays the release clip and ends that. A reload ends the draw too,
// so the arrow it nocks needs a draw of its own.
class bow : public ArrowFirer {
public:
    eng::SoundRef aimSound;
    eng::ClipRef aimAnim;
    eng::ClipRef unaimAnim;
    bool canfire2 = true;
    bool isaiming = false;
    bool lastaiming = false;

    void onStart() override;
    void onFrame() override;
    void onstart() override;
    void fire() override;
    void reload() override;

    static void describe(eng::Describe<bow>& d) {
        describeArrows(d);
        d.field("aimSound", &bow::aimSound)
            .field("aimAnim", &bow::aimAnim)
            .field("unaimAnim", &bow::unaimAnim)
            .field("canfire2", &bow::canfire2)
            .field("isaiming", &bow::isaiming)
            .field("lastaiming", &bow::lastaiming);
    }

protected:
    std::string missingReference() override;
    void pose() override;
    void poseSettled(bool aiming) override { isaiming = aiming; }

private:
    eng::Sequence draw(bool aiming);
};

// The firearm cycle with a bolt for a round: it reloads as soon as the bolt has gone.
class crossbow : public ArrowFirer {
public:
    static void describe(eng::Describe<crossbow>& d) { describeArrows(d); }
};

}  // namespace rotline
