#pragma once
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace rotline {

// A point drawn uniformly inside the unit sphere, from the world's seeded source.
inline eng::Vec3 insideUnitSphere() {
    eng::Random& r = eng::Random::current();
    for (;;) {
        eng::Vec3 p{r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1) return p;
    }
}

}  // namespace rotline
