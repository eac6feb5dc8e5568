/*
 * Projects world positions onto a round map centred on the player. Markers call checkIn, which
 * decides whether the icon shows, where it sits and how opaque it is; onFrame separately handles
 * the heading. Both do nothing without playerTransform. Instance finds the radar by searching the
 * loaded scenes and caches it in a static that markers read afterwards.
 */
#include "game/progress/map_canvas_controller.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/progress/map_marker.h"

namespace rotline {

eng::Ref<MapCanvasController> MapCanvasController::_instance;

MapCanvasController* MapCanvasController::Instance() {
    if (_instance) return _instance.get();
    std::vector<MapCanvasController*> found;
    for (const auto& scene : eng::World::current().scenes())
        for (const auto& root : scene->roots()) {
            auto more = root->getComponentsInChildren<MapCanvasController>(true);
            found.insert(found.end(), more.begin(), more.end());
        }
    if (found.empty()) {
        eng::logError("You should add Map prefab to your canvas");
        return nullptr;
    }
    // Neither failure is cached, so the next call searches again.
    if (found.size() > 1) {
        eng::logError("You have more than one MapCanvasController in the scene.");
        return nullptr;
    }
    _instance = found.front();
    return found.front();
}

void MapCanvasController::onCreate() {
    if (!playerTransform) eng::logError("You must specify the player transform");
    mapRect = getComponent<eng::ui::RectTransform>();
    // At creation the children are not yet activated, so look at inactive ones too.
    innerMap = object().getComponentInChildren<InnerMap>(true);
    mapArrow = object().getComponentInChildren<MapArrow>(true);
    markerGroup = object().getComponentInChildren<MarkerGroup>(true);
    if (!innerMap) eng::logError("InnerMap component is missing from children");
    if (!mapArrow) eng::logError("MapArrow component is missing from children");
    if (!markerGroup) eng::logError("MerkerGroup component is missing. It must be a child of InnerMap");
    // Measured once, at creation; checkIn scales icon positions by this value.
    if (innerMap) innerMapRadius = innerMap->getMapRadius();
}

MarkerGroup* MapCanvasController::MarkerGroupComponent() const {
    return markerGroup ? markerGroup.get() : object().getComponentInChildren<MarkerGroup>(true);
}

// Height is ignored: a marker 3 along x and 4 along z away is at distance 5, whatever its y.
float MapCanvasController::distanceToPlayer(eng::Vec3 other) const {
    eng::Vec3 p = playerTransform->position();
    return std::hypot(other.x - p.x, other.z - p.z);
}

void MapCanvasController::checkIn(MapMarker& marker) {
    if (!playerTransform) return;
    // The scale widens both limits: a radarDistance of 10 at scale 2 covers 20 world units.
    float R = radarDistance * scale;
    if (!marker.isActive) {
        if (marker.isVisible()) marker.hide();
        return;
    }
    eng::Vec3 at = marker.getPosition();
    float d = distanceToPlayer(at);
    float drawn = d, opacity = 1;
    if (d > R) {
        float M = maxRadarDistance * scale;
        // Past R an icon is pinned to the rim only if hideOutOfRadius is off and it is still
        // within M.
        if (hideOutOfRadius || d > M) {
            if (marker.isVisible()) marker.hide();
            return;
        }
        drawn = R;
        // With R 10, M 20 and minimalOpacity 0.3, distance 15 gives 0.5, and distance 19 gives
        // 0.1, raised to 0.3. M equal to R cannot divide by zero here, since a distance beyond
        // both was hidden above.
        if (useOpacity) opacity = std::max(1 - (d - R) / (M - R), minimalOpacity);
    }
    if (!marker.isVisible()) marker.show();
    eng::Vec3 p = playerTransform->position();
    eng::Vec2 direction{at.x - p.x, at.z - p.z};
    float length = direction.length();
    // A marker exactly at the player's position has no direction, so it goes to the centre instead
    // of dividing by zero.
    direction = length > 0 ? direction * (1 / length) : eng::Vec2{};
    // An icon on the rim still lies wholly inside the map.
    marker.setLocalPos(direction * (drawn / R) * (innerMapRadius - marker.markerSize * 0.5f));
    marker.setOpacity(opacity);
}

void MapCanvasController::onFrame() {
    if (!playerTransform) return;
    float yaw = playerTransform->eulerAngles().y;
    if (!rotateMap) {
        if (mapArrow) mapArrow->rotate(eng::Quat::euler({0, 0, -yaw}));
    } else {
        transform().setRotation(eng::Quat::euler({0, 0, yaw}));
        // Set after the map has turned, so that the arrow does not keep the rotation of its
        // parent.
        if (mapArrow) mapArrow->rotate(eng::Quat::identity());
    }
}

}  // namespace rotline
