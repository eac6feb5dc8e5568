#pragma once
#include "engine/core/describe.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/map_parts.h"

namespace rotline {

class MapMarker;

// The circular radar: places an icon for every marker around the player and turns the
// arrow, or the whole map, with the player's heading.
class MapCanvasController : public eng::Component {
public:
    static eng::Ref<MapCanvasController> _instance;
    eng::Ref<eng::Transform> playerTransform;
    float radarDistance = 10;
    bool hideOutOfRadius = true;
    bool useOpacity = true;
    float maxRadarDistance = 10;
    bool rotateMap = false;
    float scale = 1;
    float minimalOpacity = 0.3f;
    eng::Ref<eng::ui::RectTransform> mapRect;
    eng::Ref<InnerMap> innerMap;
    eng::Ref<MapArrow> mapArrow;
    eng::Ref<MarkerGroup> markerGroup;
    float innerMapRadius = 0;

    // The scene's one radar; none, with an error line, when there is none or more than one.
    static MapCanvasController* Instance();
    InnerMap* InnerMapComponent() const { return innerMap.get(); }
    // Found at creation; a radar still hidden (behind a level's briefing) has not been
    // created yet, so it is looked up among the children then.
    MarkerGroup* MarkerGroupComponent() const;

    void checkIn(MapMarker& marker);
    float distanceToPlayer(eng::Vec3 other) const;

    void onCreate() override;
    void onFrame() override;

    static void describe(eng::Describe<MapCanvasController>& d) {
        d.field("playerTransform", &MapCanvasController::playerTransform)
            .field("radarDistance", &MapCanvasController::radarDistance)
            .field("hideOutOfRadius", &MapCanvasController::hideOutOfRadius)
            .field("useOpacity", &MapCanvasController::useOpacity)
            .field("maxRadarDistance", &MapCanvasController::maxRadarDistance)
            .field("rotateMap", &MapCanvasController::rotateMap)
            .field("scale", &MapCanvasController::scale)
            .field("minimalOpacity", &MapCanvasController::minimalOpacity)
            .field("mapRect", &MapCanvasController::mapRect)
            .field("innerMap", &MapCanvasController::innerMap)
            .field("mapArrow", &MapCanvasController::mapArrow)
            .field("markerGroup", &MapCanvasController::markerGroup)
            .field("innerMapRadius", &MapCanvasController::innerMapRadius);
    }
};

}  // namespace rotline
