#pragma once
#include "engine/core/describe.h"

namespace rotline {

// Beside a slider whose value runs from 0 to 1: it shows the listener's volume whenever
// it is shown, and the slider's changes, bound to SetVolume, set that volume.
class VolumeSlider : public eng::Component {
public:
    void onEnable() override;
    void SetVolume(float volume);

    static void describe(eng::Describe<VolumeSlider>& d) { d.op("SetVolume", &VolumeSlider::SetVolume); }
};

}  // namespace rotline
