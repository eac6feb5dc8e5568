#pragma once
#include "engine/core/describe.h"

namespace eng::ui {

// Bits of Rigidbody2D::constraints.
enum Rigidbody2DConstraint : int {
    FreezePositionX2D = 1,
    FreezePositionY2D = 2,
    FreezePosition2D = 3,
    FreezeRotation2D = 4,
    FreezeAll2D = 7,
};

// A 2-D body on an interface element, kept as data: nothing simulates it, and what the
// game sets and reads is which of its movements are frozen.
class Rigidbody2D : public Component {
public:
    int constraints = 0;

    static void describe(Describe<Rigidbody2D>& d) { d.field("constraints", &Rigidbody2D::constraints); }
};

}  // namespace eng::ui
