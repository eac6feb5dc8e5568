#pragma once
// An agent of the navmesh crowd. It moves its object's transform each frame, before
// the physics steps, and stops at `stoppingDistance` from its destination.
#include "engine/core/component.h"
#include "engine/core/describe.h"

namespace eng {

class Navigation;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 120;  // degrees per second
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;

    // False, after an error line, when the agent is off the navmesh or the point is.
    bool setDestination(Vec3 target);
    void resetPath();
    // Along the path's corners; straight to the destination while the path is pending.
    float remainingDistance() const;
    bool hasPath() const { return hasDestination_; }
    Vec3 destination() const { return destination_; }
    Vec3 velocity() const;
    bool isOnNavMesh() const { return index_ >= 0; }

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<NavMeshAgent>& d) {
        d.field("speed", &NavMeshAgent::speed)
            .field("acceleration", &NavMeshAgent::acceleration)
            .field("angularSpeed", &NavMeshAgent::angularSpeed)
            .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .field("radius", &NavMeshAgent::radius)
            .field("height", &NavMeshAgent::height);
    }

private:
    friend class Navigation;

    struct Params {
        float speed, acceleration, radius, height;
        friend bool operator==(const Params&, const Params&) = default;
    };
    Params params() const { return {speed, acceleration, radius, height}; }
    void join();  // into the current crowd, where the transform stands
    void leave();
    void beforeCrowd();
    void afterCrowd(float dt);
    void requestTarget();
    bool shouldStop(float remaining, Vec3 velocity) const;

    int index_ = -1;
    int restedFrames_ = 0;  // since the crowd last moved it
    bool moving_ = false;   // in this step of the crowd
    bool hasDestination_ = false;
    bool arrived_ = false;
    Vec3 destination_;
    Vec3 written_;
    Params applied_{};
};

}  // namespace eng
