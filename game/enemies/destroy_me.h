#pragma once
#include "engine/core/describe.h"

namespace rotline {

// Removes its object once it has lived deathtimer seconds of game time.
class destroyMe : public eng::Component {
public:
    float deathtimer = 10;
    float timer = 0;

    void onFrame() override;

    static void describe(eng::Describe<destroyMe>& d) {
        d.field("deathtimer", &destroyMe::deathtimer).field("timer", &destroyMe::timer);
    }
};

}  // namespace rotline
