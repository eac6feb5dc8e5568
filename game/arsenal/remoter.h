#pragma once
#include "engine/physics/layer_mask.h"
#include "game/arsenal/firearm.h"

namespace rotline {

// Places a charge with one press and sets it off with the next. A charge placed facing a
// surface of `mask` within 2 units sticks to it, turned along its normal; in open space it
// drops as it is. Setting it off starts a reload. With no charge left in hand the press
// only clicks: nothing is placed from an empty clip.
class remoter : public Firearm {
public:
    eng::SoundRef placeSound;
    eng::ClipRef placeAnim;
    eng::LayerMask mask;
    eng::Ref<eng::Transform> handbomb;
    eng::TemplateRef bombprefab;
    eng::Ref<eng::Transform> bombposition;
    eng::Ref<eng::Transform> bombInstance;
    bool bombready = false;

    static constexpr float kReach = 2;

    void onStart() override;
    void onFrame() override;
    void onstart() override;
    void fire() override;
    void reload() override;
    void placebomb();

    static void describe(eng::Describe<remoter>& d) {
        describeFirearm(d);
        d.field("placeSound", &remoter::placeSound)
            .field("placeAnim", &remoter::placeAnim)
            .field("mask", &remoter::mask)
            .field("handbomb", &remoter::handbomb)
            .field("bombprefab", &remoter::bombprefab)
            .field("bombposition", &remoter::bombposition)
            .field("bombInstance", &remoter::bombInstance)
            .field("bombready", &remoter::bombready)
            .op("placebomb", &remoter::placebomb);
    }

protected:
    std::string missingReference() override;
    std::optional<float> gunDamage() const override { return std::nullopt; }

private:
    eng::Sequence placing(float length);
    eng::Sequence detonating(float length);
    eng::Sequence reloadingBomb(float length);
};

}  // namespace rotline
