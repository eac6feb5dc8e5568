#pragma once

namespace eng {

enum class Ease { Linear, OutSine, OutElastic, InElastic, OutBounce };

// The eased progress for linear progress t in 0..1: exactly 0 at 0 and 1 at 1;
// the elastic curves overshoot in between.
float evaluate(Ease ease, float t);

}  // namespace eng
