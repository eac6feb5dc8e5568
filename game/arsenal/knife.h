#pragma once
#include <vector>

#include "game/arsenal/firearm.h"
#include "game/arsenal/raycastfire.h"

namespace rotline {

// A blade held in one of two grips: fire slashes with a strike of the grip in use,
// aim turns the blade over to the other grip. No clip, no reserve.
class knife : public Firearm {
public:
    std::vector<eng::SoundRef> fireSounds;
    std::vector<eng::ClipRef> fireAnimsA;
    std::vector<eng::ClipRef> fireAnimsB;
    eng::ClipRef hideA;
    eng::ClipRef hideB;
    eng::ClipRef readytoA;
    eng::ClipRef readytoB;
    eng::ClipRef switchA;
    eng::ClipRef switchB;
    bool isA = true;
    float inaccuracy = 0;
    float force = 0;
    float damage = 0;
    float range = 0;
    eng::Ref<eng::Transform> rayfirer;
    eng::Ref<raycastfire> weaponfirer;

    static constexpr float kStrikeDelay = 0.3f;

    knife() { fireAnimSpeed = 1; }

    void onCreate() override;
    void fire() override;
    void reload() override {}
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
    std::string missingReference() override;
    std::optional<float> gunDamage() const override { return damage; }
    const char* reloadButton() const override { return nullptr; }
    const char* meleeButton() const override { return nullptr; }
    bool readsAim() const override { return false; }
    bool countsAmmunition() const override { return false; }
    void beforeFrame() override;

private:
    void followGrip();  // the ready and put-away clips of the grip in use
    eng::Sequence strike();
};

}  // namespace rotline
