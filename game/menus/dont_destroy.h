#pragma once
#include "engine/core/describe.h"
#include "engine/core/world.h"

namespace rotline {

// Keeps its object alive across scene loads.
class DontDestroy : public eng::Component {
public:
    void onStart() override { eng::World::current().keepAcrossLoads(object()); }

    static void describe(eng::Describe<DontDestroy>&) {}
};

}  // namespace rotline
