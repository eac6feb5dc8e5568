/*
 * Keeps the state of a screen fade; its methods only choose a direction, and the opacity itself
 * moves while drawing.
 */
#pragma once
#include "engine/core/asset_ref.h"
#include "engine/core/describe.h"

namespace rotline {

// A full-screen cover whose opacity runs towards clear (-1) or opaque (+1).
class Fading : public eng::Component {
public:
    eng::TextureRef fadeOutTexture;
    // Opacity change per second: at 0.8 a full fade takes 1 / 0.8 = 1.25 seconds.
    float fadespeed = 0.8f;
    int DrawDwpth = -1000;
    int fadeDir = -1;
    float alpha = 1.0f;

    // Returns the rate, not a duration; a caller that waits for the fade needs its inverse.
    float BeginFade(int direstion) {
        fadeDir = direstion;
        return fadespeed;
    }
    void OnLevelwasLoad() { fadeDir = -1; }

    void onDrawOverlay(eng::Overlay& overlay) override;

    static void describe(eng::Describe<Fading>& d) {
        d.field("fadeOutTexture", &Fading::fadeOutTexture)
            .field("fadespeed", &Fading::fadespeed)
            .field("DrawDwpth", &Fading::DrawDwpth)
            .field("fadeDir", &Fading::fadeDir)
            .field("alpha", &Fading::alpha)
            .op("BeginFade", &Fading::BeginFade)
            .op("OnLevelwasLoad", &Fading::OnLevelwasLoad);
    }
};

}  // namespace rotline
