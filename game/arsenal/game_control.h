#pragma once
#include "engine/core/describe.h"

namespace rotline {

// The demo scenes' control: "Quit" (F10) ends the game; restart() loads "corridors".
class gamecontrol1 : public eng::Component {
public:
    void onFrame() override;
    void restart();

    static void describe(eng::Describe<gamecontrol1>& d) { d.op("restart", &gamecontrol1::restart); }
};

}  // namespace rotline
