#pragma once
#include "engine/core/describe.h"

namespace rotline {

// Number keys that set the time scale: freeze, very slow, slow, normal.
class KeyPressPaused : public eng::Component {
public:
    int motionSlow0 = 55;   // digit 7
    int motionSlow1 = 56;   // digit 8
    int motionMedium = 57;  // digit 9
    int motionFast = 48;    // digit 0

    void onFrame() override;

    static void describe(eng::Describe<KeyPressPaused>& d) {
        d.field("motionSlow0", &KeyPressPaused::motionSlow0)
            .field("motionSlow1", &KeyPressPaused::motionSlow1)
            .field("motionMedium", &KeyPressPaused::motionMedium)
            .field("motionFast", &KeyPressPaused::motionFast);
    }
};

}  // namespace rotline
