#pragma once
// The radar's widget parts, each of which only locates its own rectangle.
#include "engine/core/describe.h"
#include "engine/ui/rect_transform.h"

namespace rotline {

// The circular map area.
class InnerMap : public eng::Component {
public:
    eng::Ref<eng::ui::RectTransform> _innerMapRect;

    eng::ui::RectTransform* InnerMapRect();
    // Half the width or height of the area, whichever is smaller (for a centred pivot).
    float getMapRadius();

    static void describe(eng::Describe<InnerMap>& d) { d.field("_innerMapRect", &InnerMap::_innerMapRect); }
};

// The parent of the marker icons, a child of the inner map.
class MarkerGroup : public eng::Component {
public:
    eng::Ref<eng::ui::RectTransform> _rectTransform;

    eng::ui::RectTransform* MarkerGroupRect();

    static void describe(eng::Describe<MarkerGroup>& d) { d.field("_rectTransform", &MarkerGroup::_rectTransform); }
};

// The heading arrow image.
class MapArrow : public eng::Component {
public:
    eng::Ref<eng::ui::RectTransform> _arrowRect;

    eng::ui::RectTransform* ArrowRect();
    void rotate(eng::Quat quat);

    static void describe(eng::Describe<MapArrow>& d) { d.field("_arrowRect", &MapArrow::_arrowRect); }
};

}  // namespace rotline
