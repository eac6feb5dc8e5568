#include "game/health/hit_marker.h"

#include <algorithm>

#include "engine/core/time.h"

namespace rotline {

eng::Ref<HitMarker> HitMarker::instance;

void HitMarker::onCreate() {
    instance = this;
    setAlpha(0);
}

void HitMarker::Show() { left_ = showTime; }

void HitMarker::onFrame() {
    left_ = std::max(0.0f, left_ - eng::Time::deltaTime());
    setAlpha(showTime > 0 ? left_ / showTime : 0);
}

// The marker's strokes are the images under it.
void HitMarker::setAlpha(float alpha) {
    for (eng::ui::Image* stroke : object().getComponentsInChildren<eng::ui::Image>()) stroke->color.a = alpha;
}

}  // namespace rotline
