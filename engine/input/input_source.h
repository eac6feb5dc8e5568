#pragma once
#include "engine/input/input_state.h"

namespace eng {

// A device or driver the input layer reads once a frame: desktop, touch, script, bot.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Writes what is held now into a state that starts empty; realTime is unscaled seconds since the run began.
    virtual void sample(InputState& state, double realTime) = 0;
};

}  // namespace eng
