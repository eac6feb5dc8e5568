#pragma once
#include "engine/core/describe.h"
#include "engine/render/light.h"

namespace rotline {

// Makes the light on its object flicker with smooth noise; each light draws its own noise row.
class Lightflicker : public eng::Component {
public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    eng::Ref<eng::Light> mylight;
    float randomintensity = 0;

    void onStart() override;
    void onFrame() override;

    static void describe(eng::Describe<Lightflicker>& d) {
        d.field("minFlickerIntensity", &Lightflicker::minFlickerIntensity)
            .field("maxFlickerIntensity", &Lightflicker::maxFlickerIntensity)
            .field("mylight", &Lightflicker::mylight)
            .field("randomintensity", &Lightflicker::randomintensity);
    }
};

}  // namespace rotline
