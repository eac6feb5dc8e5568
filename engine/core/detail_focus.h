#pragma once
// Where the player's eye is and looks, for the work a crowd may do less often where
// nobody sees it: things near the eye or in front of it get their care every frame; the
// others, far and unseen, every kCoarseFrames-th frame, their turns spread over the
// frames. Without a focus everything is cared for every frame.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace eng {

class DetailFocus : public Service {
public:
    static constexpr float kNearDistance = 10;
    static constexpr float kViewCosine = 0.5f;  // of half the angle seen ahead
    static constexpr int kCoarseFrames = 4;

    explicit DetailFocus(World&) {}

    void set(Vec3 eye, Vec3 forward);
    void clear() { focused_ = false; }

    // Whether a thing at `at` is near the eye or in front of it (always, without a focus).
    bool inDetail(Vec3 at) const;
    // Whether a thing at `at` is cared for in `frame`; `turn` spreads the far ones' frames.
    bool due(Vec3 at, std::uint64_t frame, std::uint64_t turn) const {
        return inDetail(at) || (frame + turn) % kCoarseFrames == 0;
    }

private:
    bool focused_ = false;
    Vec3 eye_, forward_;
};

}  // namespace eng
