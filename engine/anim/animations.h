#pragma once
// Steps every live clip-animation component and animator once a frame, right after
// input, so all of the frame's game code sees the same "is playing" and state.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace eng {

struct ClipEvent;

// A component the animation step drives while it is enabled and active.
class AnimatedComponent : public Component {
public:
    void onEnable() override;
    void onDisable() override;
    // Moves playback by `dt` seconds of scaled time, fires events and, when `pose`,
    // writes the pose.
    virtual void animate(float dt, bool pose) = 0;
    // Whether the pose may wait while far from the detail focus and out of its view.
    virtual bool poseMayWait() const { return false; }

protected:
    // Calls the event's operation on this object's components; one error line when none has it.
    void fireEvent(const ClipEvent& event) const;
};

class Animations : public Service {
public:
    explicit Animations(World& world) : world_(world) {}

    void beforeFrame() override;
    void add(AnimatedComponent& c) { live_.push_back(&c); }
    void remove(AnimatedComponent& c);

private:
    World& world_;
    std::uint64_t frame_ = 0;
    std::vector<AnimatedComponent*> live_;  // null where one left during a step
    bool stepping_ = false;
};

}  // namespace eng
