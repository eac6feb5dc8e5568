#pragma once
#include "engine/core/describe.h"

namespace rotline {

// The control of the weapon range and the showcase: "Quit" (F10) ends the game; restart()
// loads the weapon range, "corridors", afresh.
class gamecontrol1 : public eng::Component {
public:
    void onFrame() override;
    void restart();

    static void describe(eng::Describe<gamecontrol1>& d) { d.op("restart", &gamecontrol1::restart); }
};

}  // namespace rotline
