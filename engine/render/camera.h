#pragma once
#include <array>
#include <utility>

#include <glm/mat4x4.hpp>

#include "engine/core/describe.h"

namespace eng {
enum class ClearFlags { SolidColor, Depth, Nothing };
}

template <>
struct eng::EnumNames<eng::ClearFlags> {
    static constexpr std::array values{std::pair{ClearFlags::SolidColor, "SolidColor"}, std::pair{ClearFlags::Depth, "Depth"},
                                       std::pair{ClearFlags::Nothing, "Nothing"}};
};

namespace eng {

// A view of the world. Cameras draw in order of depth, each over the last: the main
// camera the world, then the weapon camera only its layer, clearing depth alone.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int cullingMask = -1;  // a bit per layer

    // The camera tagged "MainCamera", else the enabled camera of lowest depth; null without one.
    static Camera* main();

    glm::mat4 view() const;
    // Seeing no further than `farLimit` metres, when it is nearer than the far plane.
    glm::mat4 projection(float aspect, float farLimit = 0) const;
    bool sees(int layer) const { return (cullingMask >> layer) & 1; }

    // Pixels from the top left of the screen, z the distance in front of the camera
    // (negative behind it). The screen is the renderer's, 1280 × 720 headless.
    Vec3 worldToScreenPoint(Vec3 world) const;
    // The inverse: a pixel and a distance in front of the camera to a world point.
    Vec3 screenToWorldPoint(Vec3 screen) const;

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<Camera>& d) {
        d.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("depth", &Camera::depth)
            .field("clearFlags", &Camera::clearFlags)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("cullingMask", &Camera::cullingMask);
    }
};

// The size of what is drawn into: the window's drawable size, 1280 × 720 headless.
struct ScreenSize {
    int width = 1280, height = 720;
    float aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
};
ScreenSize screenSize();

// Position, rotation and scale of a transform as one matrix.
glm::mat4 worldMatrix(const Transform& t);

}  // namespace eng
