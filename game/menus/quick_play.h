#pragma once
#include "engine/core/describe.h"

namespace rotline {

// The menu's play button until the full main menu arrives: level 1, through the loading scene.
class QuickPlay : public eng::Component {
public:
    void btn_play();

    static void describe(eng::Describe<QuickPlay>& d) { d.op("btn_play", &QuickPlay::btn_play); }
};

}  // namespace rotline
