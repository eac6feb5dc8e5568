#pragma once
// Value tweens on scaled game time: a time scale of 0 holds them. A tween reads its
// start value on its first step, so one created from the current value continues from
// wherever its target is. A tween whose target is gone is dropped without its callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace eng {

class Transform;
class Tweens;

// Configures a tween just started; does nothing once the tween has ended.
class TweenHandle {
public:
    TweenHandle(Tweens& tweens, std::uint64_t id) : tweens_(&tweens), id_(id) {}

    TweenHandle& ease(Ease ease);
    // Runs in a guard once the end value is set.
    TweenHandle& onComplete(std::function<void()> callback);
    // Seconds of scaled time before the tween starts (and reads its start value).
    TweenHandle& delay(float seconds);
    std::uint64_t id() const { return id_; }

private:
    Tweens* tweens_;
    std::uint64_t id_;
};

class Tweens : public Service {
public:
    explicit Tweens(World& world);

    static Tweens& current();

    TweenHandle scale(Transform& target, Vec3 to, float seconds);  // local scale
    // `set` receives the eased value each step while `owner` lives.
    TweenHandle value(Object& owner, float from, float to, float seconds, std::function<void(float)> set);
    // A number of `target` that `get` reads on the tween's first step and `set` writes each step
    // (the user interface tweens its images so).
    TweenHandle property(Object& target, float to, float seconds, std::function<float(Object&)> get,
                         std::function<void(Object&, float)> set);

    // Every tween of `target`; for scale tweens that is the Transform.
    void pause(const Object& target);
    void resume(const Object& target);
    void kill(const Object& target);
    // Paused tweens count.
    bool isTweening(const Object& target) const;

    void afterLateFrame() override;

private:
    friend class TweenHandle;

    // Reads the start value from the target and returns the writer of eased progress.
    using Start = std::function<std::function<void(float)>(Object& target)>;

    struct Tween {
        std::uint64_t id;
        Ref<Object> target;
        Start start;
        float seconds;
        Ease ease = Ease::Linear;
        double delay = 0;
        double elapsed = 0;                  // including the delay
        std::function<void(float)> apply{};  // set on the first step
        std::function<void()> onComplete{};
        bool paused = false;
        bool ended = false;
    };

    TweenHandle add(Object& target, float seconds, Start start);
    Tween* find(std::uint64_t id);
    void advance(Tween& tween, double dt);
    template <class F>
    void forTarget(const Object& target, F&& f);

    World& world_;
    std::uint64_t nextId_ = 1;
    // Boxed so a callback that starts tweens mid-step leaves the one being stepped in place.
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace eng
