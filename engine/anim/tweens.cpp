/*
 * Steps value tweens once per frame and lets callers adjust them by id. scale, property and value
 * each wrap their work in a Start function and pass it to add, which queues the tween.
 * afterLateFrame calls advance on the tweens that are neither ended nor paused; the first step
 * past the delay calls start to get the writer, and later steps feed that writer eased progress.
 * Ending a tween just sets ended, and the sweep after the pass frees it.
 */
#include "engine/anim/tweens.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/transform.h"

namespace eng {

namespace {

// Frame times are summed in float steps; a tween due at this frame must not wait for the next.
constexpr double kSlack = 1e-6;

// Exact at both ends, unlike a + (b - a) * k.
float blend(float a, float b, float k) { return a * (1 - k) + b * k; }
Vec3 blend(Vec3 a, Vec3 b, float k) { return {blend(a.x, b.x, k), blend(a.y, b.y, k), blend(a.z, b.z, k)}; }

}  // namespace

TweenHandle& TweenHandle::ease(Ease ease) {
    if (auto* t = tweens_->find(id_)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
    if (auto* t = tweens_->find(id_)) t->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    if (auto* t = tweens_->find(id_)) t->delay = std::max(0.0f, seconds);
    return *this;
}

Tweens::Tweens(World& world) : world_(world) {}

Tweens& Tweens::current() { return World::current().service<Tweens>(); }

TweenHandle Tweens::add(Object& target, float seconds, Start start) {
    std::uint64_t id = nextId_++;
    tweens_.push_back(
        std::make_unique<Tween>(Tween{.id = id, .target = Ref<Object>(&target), .start = std::move(start), .seconds = seconds}));
    return TweenHandle(*this, id);
}

TweenHandle Tweens::scale(Transform& target, Vec3 to, float seconds) {
    // The writer holds a plain reference to the target, so it may run only while the target lives;
    // advance checks that before calling it. The downcast holds because scale takes nothing but a
    // Transform.
    return add(target, seconds, [to](Object& o) -> std::function<void(float)> {
        auto& t = static_cast<Transform&>(o);
        return [&t, from = t.localScale(), to](float k) { t.setLocalScale(blend(from, to, k)); };
    });
}

TweenHandle Tweens::property(Object& target, float to, float seconds, std::function<float(Object&)> get,
                             std::function<void(Object&, float)> set) {
    return add(target, seconds, [to, get = std::move(get), set = std::move(set)](Object& o) -> std::function<void(float)> {
        return [&o, from = get(o), to, set](float k) { set(o, blend(from, to, k)); };
    });
}

TweenHandle Tweens::value(Object& owner, float from, float to, float seconds, std::function<void(float)> set) {
    return add(owner, seconds, [from, to, set = std::move(set)](Object&) -> std::function<void(float)> {
        return [from, to, set](float k) { set(blend(from, to, k)); };
    });
}

Tweens::Tween* Tweens::find(std::uint64_t id) {
    for (auto& t : tweens_)
        if (t->id == id && !t->ended) return t.get();
    return nullptr;
}

template <class F>
void Tweens::forTarget(const Object& target, F&& f) {
    for (auto& t : tweens_)
        if (!t->ended && t->target.get() == &target) f(*t);
}

void Tweens::pause(const Object& target) {
    forTarget(target, [](Tween& t) { t.paused = true; });
}

void Tweens::resume(const Object& target) {
    forTarget(target, [](Tween& t) { t.paused = false; });
}

// Only marked here: a callback may kill tweens while they are being stepped.
void Tweens::kill(const Object& target) {
    forTarget(target, [](Tween& t) { t.ended = true; });
}

bool Tweens::isTweening(const Object& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) { return !t->ended && t->target.get() == &target; });
}

void Tweens::afterLateFrame() {
    const double dt = world_.clock().deltaTime();
    // Tweens started by callbacks during this pass take their first step next frame.
    for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
        Tween& tween = *tweens_[i];
        if (!tween.ended && !tween.paused) advance(tween, dt);
    }
    // Erasing waits until the loop is over, because removing entries earlier would shift the
    // indexes still to be visited.
    std::erase_if(tweens_, [](auto& t) { return t->ended; });
}

void Tweens::advance(Tween& tween, double dt) {
    Object* target = tween.target.get();
    if (!target) {
        tween.ended = true;
        return;
    }
    tween.elapsed += dt;
    // With delay 0.5, seconds 1 and elapsed 0.75, running is 0.25 and so is progress. The part of
    // a frame beyond the delay counts, so the first step needn't be at 0.
    double running = tween.elapsed - tween.delay;
    if (running < 0) return;
    // A tween of 0 seconds is done on its first step, so the division below never sees a zero
    // length.
    bool done = running + kSlack >= tween.seconds;
    float progress = done ? 1.0f : static_cast<float>(running / tween.seconds);
    bool applied = guard(target, "tween", [&] {
        if (!tween.apply) tween.apply = tween.start(*target);
        tween.apply(evaluate(tween.ease, progress));
    });
    if (!applied) tween.ended = true;
    // Also skips the callback of a tween its own setter killed.
    if (!done || tween.ended) return;
    // Set before the callback, so that inside it isTweening no longer counts this tween and its
    // handle does nothing.
    tween.ended = true;
    if (tween.onComplete) guard(target, "onComplete", tween.onComplete);
}

}  // namespace eng
