#pragma once
#include "engine/core/describe.h"
#include "engine/core/enabled_list.h"

namespace eng {

// A scene's ambient light and fog; of those enabled in the active scene, the first
// enabled counts. Each frame finds it on the list, never by walking the scene.
class RenderSettings : public Component {
public:
    void onEnable() override { EnabledList<RenderSettings>::add(*this); }
    void onDisable() override { EnabledList<RenderSettings>::remove(*this); }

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
