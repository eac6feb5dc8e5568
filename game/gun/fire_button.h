#pragma once
#include "engine/input/input.h"

namespace rotline {

// The primary pointer button as the input layer gives it: the left mouse button, the
// pad's right trigger and the on-screen fire button all hold "Fire1".
inline bool fireButtonHeld() { return eng::Input::current().button("Fire1"); }
inline bool fireButtonPressed() { return eng::Input::current().buttonDown("Fire1"); }

}  // namespace rotline
