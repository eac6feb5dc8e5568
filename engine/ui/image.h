#pragma once
#include <array>
#include <string>
#include <utility>

#include "engine/core/describe.h"

namespace eng::ui {
enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
}  // namespace eng::ui

template <>
struct eng::EnumNames<eng::ui::ImageType> {
    static constexpr std::array values{std::pair{ui::ImageType::Simple, "Simple"}, std::pair{ui::ImageType::Sliced, "Sliced"},
                                       std::pair{ui::ImageType::Filled, "Filled"}};
};

template <>
struct eng::EnumNames<eng::ui::FillMethod> {
    static constexpr std::array values{std::pair{ui::FillMethod::Horizontal, "Horizontal"},
                                       std::pair{ui::FillMethod::Vertical, "Vertical"},
                                       std::pair{ui::FillMethod::Radial360, "Radial360"}};
};

namespace eng::ui {

// A tinted sprite; a Filled image shows only fillAmount of it (health bars, cooldowns).
class Image : public Component {
public:
    Color color;
    std::string sprite;  // a texture name; empty draws plain white
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool raycastTarget = true;
    bool preserveAspect = false;  // a Simple image: the sprite's own shape, as large as fits, centred

    // Clamped on read as well, since scene files write the field directly.
    float fillAmount() const { return clamp01(fillAmount_); }
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

    static void describe(Describe<Image>& d) {
        d.field("color", &Image::color)
            .field("sprite", &Image::sprite)
            .field("imageType", &Image::type)  // "type" names the component in scene files
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillAmount", &Image::fillAmount_)
            .field("raycastTarget", &Image::raycastTarget)
            .field("preserveAspect", &Image::preserveAspect);
    }

private:
    float fillAmount_ = 1;
};

}  // namespace eng::ui
