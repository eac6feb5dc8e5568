#pragma once
// What the built-in player reads of the running level's missions, as a person reads the
// radar, the HUD's objective line and the screen: which target is current, whether a
// place is still to be reached, and when the cut-scene is over. It tells that part of
// the run's story in the log.
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace rotline {

class MissionsCube;
class NextTarget;

class MissionWatch {
public:
    // Once a frame: notes new targets, the objective reached, the cut-scene ended.
    void look();
    // The place to reach while it is still to be reached, once the first target is cleared.
    std::optional<eng::Vec3> objective() const;
    // The current target while the bot has not stood at it yet.
    std::optional<eng::Vec3> target(eng::Vec3 body);

private:
    eng::SceneObject* currentTarget() const;

    eng::Ref<NextTarget> targets_;
    eng::Ref<MissionsCube> cube_;
    int shown_ = 1;
    bool reached_ = false;
    bool filmShown_ = false;
    bool filmEnded_ = false;
    eng::Ref<eng::SceneObject> visited_;
};

}  // namespace rotline
