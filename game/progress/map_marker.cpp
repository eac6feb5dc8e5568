/*
 * Creates a radar icon for a world object and keeps it in step with that object. onStart builds
 * the image and hangs it under the radar's marker group; from then on onFrame hands the marker to
 * the radar's checkIn, which calls back into show, hide, setLocalPos and setOpacity. Those four
 * need markerImage to be set.
 */
#include "game/progress/map_marker.h"

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/map_canvas_controller.h"
#include "game/progress/map_parts.h"

namespace rotline {

void MapMarker::show() { markerImage->object().setActive(true); }
void MapMarker::hide() { markerImage->object().setActive(false); }
bool MapMarker::isVisible() const { return markerImage->object().activeSelf(); }
void MapMarker::setLocalPos(eng::Vec2 pos) { markerImage->transform().setLocalPosition({pos.x, pos.y, 0}); }
void MapMarker::setOpacity(float opacity) { markerImage->color = {1, 1, 1, opacity}; }

void MapMarker::onStart() {
    if (markerSprite.empty()) eng::logError(" Please, specify the marker sprite.");
    eng::World& world = *object().world();
    eng::SceneObject& icon = world.createObject("Marker");
    icon.layer = object().layer;
    // Stored before the radar lookup, so that onDestroy can remove the icon even when the lookup
    // fails.
    icon_ = icon;
    auto& image = icon.addComponent<eng::ui::Image>();
    image.raycastTarget = false;
    MapCanvasController* radar = MapCanvasController::Instance();
    if (!radar) {
        world.destroy(object());
        return;
    }
    if (MarkerGroup* group = radar->MarkerGroupComponent()) icon.transform().setParent(&group->transform(), false);
    markerImage = image;
    image.sprite = markerSprite;
    icon.transform().setLocalPosition(eng::Vec3::zero());
    icon.transform().setLocalScale(eng::Vec3::one());
    icon.addComponent<eng::ui::RectTransform>().sizeDelta = {markerSize, markerSize};
    // Starts hidden; checkIn shows it once the marker is in range.
    icon.setActive(false);
}

void MapMarker::onFrame() {
    // Reads the cached radar directly, which avoids the scene search of Instance() on each frame.
    MapCanvasController* radar = MapCanvasController::_instance.get();
    if (!radar || !markerImage) return;
    radar->checkIn(*this);
    // Undoes the turn an icon inherits when the whole map rotates.
    markerImage->transform().setRotation(eng::Quat::identity());
}

void MapMarker::onDestroy() {
    if (icon_) object().world()->destroy(*icon_);
}

}  // namespace rotline
