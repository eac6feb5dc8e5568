#include "game/health/hit_marker.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace rotline {

eng::Ref<HitMarker> HitMarker::instance;

void HitMarker::onCreate() {
    instance = this;
    setAlpha(0);
}

void HitMarker::Show() {
    // A hit in the same moment as a kill leaves the kill's marker showing.
    if (!kill_ || left_ <= 0) flash(showTime, false);
}

void HitMarker::ShowKill() { flash(killTime, true); }

void HitMarker::flash(float time, bool kill) {
    left_ = time_ = time;
    kill_ = kill;
    transform().setLocalScale(eng::Vec3::one() * (kill ? killScale : 1.0f));
}

void HitMarker::onFrame() {
    left_ = std::max(0.0f, left_ - eng::Time::deltaTime());
    setAlpha(time_ > 0 ? left_ / time_ : 0);
}

// The marker's strokes are the images under it.
void HitMarker::setAlpha(float alpha) {
    for (eng::ui::Image* stroke : object().getComponentsInChildren<eng::ui::Image>()) {
        stroke->color = kill_ ? killColor : hitColor;
        stroke->color.a = alpha;
    }
}

}  // namespace rotline
