#include "game/health/hit_marker.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/progress/player_options.h"

namespace rotline {

eng::Ref<HitMarker> HitMarker::instance;

void HitMarker::onCreate() { instance = this; }

// The marker's strokes are the images under it, there by the first frame.
void HitMarker::onStart() {
    for (eng::ui::Image* image : object().getComponentsInChildren<eng::ui::Image>()) strokes_.push_back({image, image->color});
    setAlpha(0);
}

void HitMarker::Show() {
    // A hit in the same moment as a kill leaves the kill's marker showing.
    if (!kill_ || left_ <= 0) flash(showTime, false);
}

void HitMarker::ShowKill() { flash(killTime, true); }

void HitMarker::flash(float time, bool kill) {
    if (!PlayerOptions::current().flag("opt.hitMarker")) return;
    left_ = time_ = time;
    kill_ = kill;
    transform().setLocalScale(eng::Vec3::one() * (kill ? killScale : 1.0f));
}

// Faded out, the strokes are left alone.
void HitMarker::onFrame() {
    if (left_ <= 0) return;
    left_ = std::max(0.0f, left_ - eng::Time::deltaTime());
    setAlpha(time_ > 0 ? left_ / time_ : 0);
}

void HitMarker::setAlpha(float alpha) {
    for (Stroke& stroke : strokes_) {
        if (!stroke.image) continue;
        stroke.image->color = kill_ ? killColor : stroke.hitColor;
        stroke.image->color.a = alpha;
    }
}

}  // namespace rotline
