#pragma once
#include "engine/core/describe.h"

namespace rotline {

// A level's kill watcher: once more than `kills` enemies have died, the level is complete.
class LevelComplete : public eng::Component {
public:
    int kills = 0;
    bool complete = true;

    void onStart() override;
    void onFrame() override;

    static void describe(eng::Describe<LevelComplete>& d) {
        d.field("kills", &LevelComplete::kills).field("complete", &LevelComplete::complete);
    }
};

}  // namespace rotline
