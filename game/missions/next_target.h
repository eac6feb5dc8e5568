#pragma once
#include "engine/core/describe.h"

namespace rotline {

// Leads the player from target to target by kills: past each threshold the old target
// leaves the radar and the next one shows, with the radar's pulse and sound; past the
// last threshold the level is complete.
class NextTarget : public eng::Component {
public:
    int kills1 = 0;
    int Kills2 = 0;
    int Kills3 = 0;  // 0: no third stage
    bool complete = true;
    bool complete2 = true;
    bool complete3 = true;
    eng::Ref<eng::SceneObject> OldTarget;
    eng::Ref<eng::SceneObject> next_target;
    eng::Ref<eng::SceneObject> next_target2;  // may be unset: the second threshold then ends the level
    eng::Ref<eng::SceneObject> Map;           // may be unset: no pulse, no sound

    void onStart() override;
    void onFrame() override;

    static void describe(eng::Describe<NextTarget>& d) {
        d.field("kills1", &NextTarget::kills1)
            .field("Kills2", &NextTarget::Kills2)
            .field("Kills3", &NextTarget::Kills3)
            .field("complete", &NextTarget::complete)
            .field("complete2", &NextTarget::complete2)
            .field("complete3", &NextTarget::complete3)
            .field("OldTarget", &NextTarget::OldTarget)
            .field("next_target", &NextTarget::next_target)
            .field("next_target2", &NextTarget::next_target2)
            .field("Map", &NextTarget::Map);
    }

private:
    void dropFromRadar(const eng::Ref<eng::SceneObject>& target, const char* field) const;
    void announce(bool fromTheStart) const;
};

}  // namespace rotline
