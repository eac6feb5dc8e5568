#pragma once
#include <array>
#include <utility>

#include "engine/core/describe.h"
#include "engine/core/enabled_list.h"

namespace eng {
enum class LightType { Directional, Point, Spot };
}

template <>
struct eng::EnumNames<eng::LightType> {
    static constexpr std::array values{std::pair{LightType::Directional, "Directional"}, std::pair{LightType::Point, "Point"},
                                       std::pair{LightType::Spot, "Spot"}};
};

namespace eng {

// The first directional light is the sun and casts the shadow; point and spot lights
// fade out at their range. A spot shines along the object's forward.
class Light : public Component {
public:
    LightType lightType = LightType::Point;
    Color color;
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  // full cone, degrees

    void onEnable() override { EnabledList<Light>::add(*this); }
    void onDisable() override { EnabledList<Light>::remove(*this); }

    static void describe(Describe<Light>& d) {
        d.field("lightType", &Light::lightType)
            .field("color", &Light::color)
            .field("intensity", &Light::intensity)
            .field("range", &Light::range)
            .field("spotAngle", &Light::spotAngle);
    }
};

}  // namespace eng
