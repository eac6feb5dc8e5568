#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/ui/image.h"

namespace rotline {

// Puts an icon for its object on the scene's radar.
class MapMarker : public eng::Component {
public:
    std::string markerSprite;
    float markerSize = 6.5f;
    bool isActive = true;
    eng::Ref<eng::ui::Image> markerImage;

    eng::ui::Image* MarkerImage() const { return markerImage.get(); }

    void show();
    void hide();
    bool isVisible() const;
    eng::Vec3 getPosition() const { return transform().position(); }
    void setLocalPos(eng::Vec2 pos);
    void setOpacity(float opacity);

    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    static void describe(eng::Describe<MapMarker>& d) {
        d.field("markerSprite", &MapMarker::markerSprite)
            .field("markerSize", &MapMarker::markerSize)
            .field("isActive", &MapMarker::isActive)
            .field("markerImage", &MapMarker::markerImage);
    }

private:
    eng::Ref<eng::SceneObject> icon_;  // made at start, even when there is no radar to put it on
};

}  // namespace rotline
