/*
 * Looks up and caches the rectangles of the radar's parts, measures the map's radius and turns the
 * arrow. A failed lookup leaves the slot empty, so the next call tries again.
 */
#include "game/progress/map_parts.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_layout.h"

namespace rotline {

namespace {

eng::ui::RectTransform* cached(eng::Ref<eng::ui::RectTransform>& slot, const eng::Component& owner) {
    if (!slot) slot = owner.getComponent<eng::ui::RectTransform>();
    return slot.get();
}

}  // namespace

eng::ui::RectTransform* InnerMap::InnerMapRect() { return cached(_innerMapRect, *this); }

// Takes the distance from the pivot to the nearer edge: a minimum corner of (-50, -40) gives 40.
float InnerMap::getMapRadius() {
    InnerMapRect();
    eng::Vec2 corner = eng::ui::localRect(object()).min;
    return std::min(std::fabs(corner.x), std::fabs(corner.y));
}

eng::ui::RectTransform* MarkerGroup::MarkerGroupRect() { return cached(_rectTransform, *this); }

eng::ui::RectTransform* MapArrow::ArrowRect() {
    if (!cached(_arrowRect, *this)) eng::logError("RectTransform not found. MapArrow script must by attached to an Image.");
    return _arrowRect.get();
}

void MapArrow::rotate(eng::Quat quat) { transform().setRotation(quat); }

}  // namespace rotline
