#pragma once
#include <vector>

#include "game/arsenal/swing_weapons.h"

namespace rotline {

// A blade held in one of two grips: fire slashes with a strike of the grip in use,
// aim turns the blade over to the other grip. No clip, no reserve.
class knife : public SwingWeapon {
public:
    std::vector<eng::ClipRef> fireAnimsA;
    std::vector<eng::ClipRef> fireAnimsB;
    eng::ClipRef hideA;
    eng::ClipRef hideB;
    eng::ClipRef readytoA;
    eng::ClipRef readytoB;
    eng::ClipRef switchA;
    eng::ClipRef switchB;
    bool isA = true;

    knife() {
        fireAnimSpeed = 1;
        speed = 1;
    }

    void onCreate() override;
    void doswitch();

    static void describe(eng::Describe<knife>& d) {
        describeFirearm(d);
        d.field("fireSounds", &knife::fireSounds)
            .field("fireAnimsA", &knife::fireAnimsA)
            .field("fireAnimsB", &knife::fireAnimsB)
            .field("hideA", &knife::hideA)
            .field("hideB", &knife::hideB)
            .field("readytoA", &knife::readytoA)
            .field("readytoB", &knife::readytoB)
            .field("switchA", &knife::switchA)
            .field("switchB", &knife::switchB)
            .field("isA", &knife::isA)
            .field("inaccuracy", &knife::inaccuracy)
            .field("force", &knife::force)
            .field("damage", &knife::damage)
            .field("range", &knife::range)
            .field("rayfirer", &knife::rayfirer)
            .field("weaponfirer", &knife::weaponfirer)
            .op("doswitch", &knife::doswitch);
    }

protected:
    const std::vector<eng::ClipRef>& strikeClips() const override { return isA ? fireAnimsA : fireAnimsB; }
    std::string missingReference() override;
    std::optional<float> gunDamage() const override { return damage; }
    // The knife strikes through the guns' own fire point and leaves it as they set it.
    void readied() override {}
    void beforeFrame() override;

private:
    void followGrip();  // the ready and put-away clips of the grip in use
};

}  // namespace rotline
