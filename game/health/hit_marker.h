#pragma once
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/image.h"

namespace rotline {

// The cross on the crosshair that flashes when a shot of the player hurts an enemy, and
// flashes larger, red and longer when the shot kills. A hit shows the strokes in their own colour.
class HitMarker : public eng::Component {
public:
    float showTime = 0.25f;
    float killTime = 0.45f;
    eng::Color killColor{0.95f, 0.18f, 0.12f, 1};
    float killScale = 1.4f;

    static eng::Ref<HitMarker> instance;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void Show();
    void ShowKill();

    static void describe(eng::Describe<HitMarker>& d) {
        d.field("showTime", &HitMarker::showTime)
            .field("killTime", &HitMarker::killTime)
            .field("killColor", &HitMarker::killColor)
            .field("killScale", &HitMarker::killScale)
            .op("Show", &HitMarker::Show)
            .op("ShowKill", &HitMarker::ShowKill);
    }

private:
    void flash(float time, bool kill);
    void setAlpha(float alpha);
    struct Stroke {
        eng::Ref<eng::ui::Image> image;
        eng::Color hitColor;
    };
    std::vector<Stroke> strokes_;
    float left_ = 0;
    float time_ = 0;
    bool kill_ = false;
};

}  // namespace rotline
