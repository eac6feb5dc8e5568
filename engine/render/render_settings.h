#pragma once
#include "engine/core/describe.h"

namespace eng {

// A scene's ambient light and fog; the active scene's first one counts.
class RenderSettings : public Component {
public:
    Color ambientColor{0.35f, 0.37f, 0.42f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;  // exponential squared, per metre

    static void describe(Describe<RenderSettings>& d) {
        d.field("ambientColor", &RenderSettings::ambientColor)
            .field("fog", &RenderSettings::fog)
            .field("fogColor", &RenderSettings::fogColor)
            .field("fogDensity", &RenderSettings::fogDensity);
    }
};

}  // namespace eng
