#pragma once
#include <utility>

#include "engine/core/field_traits.h"

namespace eng {

enum class Ease { Linear, OutSine, OutElastic, InElastic, OutBounce };
template <>
struct EnumNames<Ease> {
    static constexpr std::pair<Ease, const char*> values[] = {{Ease::Linear, "Linear"},
                                                              {Ease::OutSine, "OutSine"},
                                                              {Ease::OutElastic, "OutElastic"},
                                                              {Ease::InElastic, "InElastic"},
                                                              {Ease::OutBounce, "OutBounce"}};
};

// The eased progress for linear progress t in 0..1: exactly 0 at 0 and 1 at 1;
// the elastic curves overshoot in between.
float evaluate(Ease ease, float t);

}  // namespace eng
