/*
 * Measures nearness and view direction in x and z alone, so height makes no difference.
 */
#include "engine/core/detail_focus.h"

namespace eng {

void DetailFocus::set(Vec3 eye, Vec3 forward) {
    focused_ = eye.finite() && forward.finite();
    eye_ = eye;
    forward_ = Vec3{forward.x, 0, forward.z}.normalized();
}

bool DetailFocus::inDetail(Vec3 at) const {
    if (!focused_) return true;
    Vec3 away{at.x - eye_.x, 0, at.z - eye_.z};
    float distance = away.length();
    // With kViewCosine at 0.5, ahead means within 60 degrees of forward_; multiplying by distance
    // avoids normalizing away.
    return distance <= kNearDistance || dot(away, forward_) >= kViewCosine * distance;
}

}  // namespace eng
