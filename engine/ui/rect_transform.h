#pragma once
#include "engine/core/describe.h"

namespace eng::ui {

// Placement of a UI element inside its parent's rectangle. Anchors and pivot are
// fractions of the parent (0,0 lower left); position and size are in canvas units.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    static void describe(Describe<RectTransform>& d) {
        d.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("sizeDelta", &RectTransform::sizeDelta);
    }
};

}  // namespace eng::ui
