#pragma once
#include "engine/core/describe.h"
#include "engine/ui/image.h"

namespace rotline {

// The cross on the crosshair that flashes when a shot of the player hurts an enemy.
class HitMarker : public eng::Component {
public:
    float showTime = 0.25f;

    static eng::Ref<HitMarker> instance;

    void onCreate() override;
    void onFrame() override;
    void Show();

    static void describe(eng::Describe<HitMarker>& d) { d.field("showTime", &HitMarker::showTime).op("Show", &HitMarker::Show); }

private:
    void setAlpha(float alpha);
    float left_ = 0;
};

}  // namespace rotline
