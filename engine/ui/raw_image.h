#pragma once
#include <string>

#include "engine/core/describe.h"

namespace eng::ui {

// A whole texture drawn as is, tinted (render targets, backgrounds).
class RawImage : public Component {
public:
    Color color;
    std::string texture;

    static void describe(Describe<RawImage>& d) { d.field("color", &RawImage::color).field("texture", &RawImage::texture); }
};

}  // namespace eng::ui
