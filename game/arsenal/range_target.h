#pragma once
#include "engine/core/describe.h"
#include "engine/ui/text.h"

namespace eng {
struct Contact;
}

namespace rotline {

// A target of the weapon range. Shots and blades reach it through "Damage"; a round that
// strikes it as a body (a rocket, a launched grenade) or a blast within reach counts
// `strikeDamage`. Each hit kicks its plate back and tells the readout.
class RangeTarget : public eng::Component {
public:
    eng::Ref<eng::Transform> plate;   // swings back about its own x axis when hit
    eng::Ref<eng::ui::Text> readout;  // optional: the last hit and the total
    float distance = 0;               // metres from the firing line, for the readout
    float strikeDamage = 100;
    float strikeSpeed = 4;  // the slowest body that counts as a strike
    float damageTaken = 0;
    int hits = 0;

    void onStart() override;
    void onFrame() override;
    void onContact(const eng::Contact& contact) override;
    void Damage(float damage);

    static void describe(eng::Describe<RangeTarget>& d) {
        d.field("plate", &RangeTarget::plate)
            .field("readout", &RangeTarget::readout)
            .field("distance", &RangeTarget::distance)
            .field("strikeDamage", &RangeTarget::strikeDamage)
            .field("strikeSpeed", &RangeTarget::strikeSpeed)
            .field("damageTaken", &RangeTarget::damageTaken)
            .field("hits", &RangeTarget::hits)
            .op("Damage", &RangeTarget::Damage);
    }

private:
    eng::Quat rest_;
    float kick_ = 0;  // 1 just hit, falling to 0 as the plate settles
};

}  // namespace rotline
