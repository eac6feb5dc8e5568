#pragma once
#include "engine/core/describe.h"

namespace rotline {

// Bullet time: eases the time scale down to bulletTimeSpeed and back, keeping the
// physics step in proportion so the slowed world still simulates smoothly.
class SoloMoEffect : public eng::Component {
public:
    bool allowBulletTime = false;
    bool bulletTimeActive = false;
    bool receive = false;
    float initialFixedTime = 0.02f;
    float bulletTimeSpeed = 0.35f;
    float time = 0;

    void StartSolomo();
    eng::Sequence ActivateBulletTime(float duration);

    void onStart() override;
    void onFrame() override;

    static void describe(eng::Describe<SoloMoEffect>& d) {
        d.field("allowBulletTime", &SoloMoEffect::allowBulletTime)
            .field("bulletTimeActive", &SoloMoEffect::bulletTimeActive)
            .field("receive", &SoloMoEffect::receive)
            .field("initialFixedTime", &SoloMoEffect::initialFixedTime)
            .field("bulletTimeSpeed", &SoloMoEffect::bulletTimeSpeed)
            .field("time", &SoloMoEffect::time)
            .op("StartSolomo", &SoloMoEffect::StartSolomo);
    }
};

}  // namespace rotline
