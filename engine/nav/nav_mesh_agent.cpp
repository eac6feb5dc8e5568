/*
 * Keeps one component in step with its slot in the Detour crowd. Joining puts the object on the
 * nearest navmesh point; after each crowd step that moves the agent, its position is copied back
 * to the transform. A negative index_ means there is no slot, and the per-frame work is then
 * skipped. beforeCrowd has to run ahead of the crowd's update, so that hand-made moves and changed
 * settings reach it, and afterCrowd behind it. The destination outlives the slot, so an agent can
 * resume its walk after the navmesh is replaced.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/nav/navigation.h"

namespace eng {

namespace {
// How far from the navmesh an agent or a destination may be and still be placed on it.
constexpr float kPlaceExtents[3] = {2, 4, 2};
constexpr float kTeleport = 0.01f;
constexpr float kStopInside = 0.1f;

Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

dtCrowdAgentParams crowdParams(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    // With the default radius of 0.5, neighbours count within 6 units and the path is shortened
    // over up to 15.
    p.collisionQueryRange = a.radius * 12;
    p.pathOptimizationRange = a.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                    DT_CROWD_OPTIMIZE_TOPO;
    return p;
}

// The nearest navmesh point, or false.
bool place(const dtNavMeshQuery& query, Vec3 p, dtPolyRef& ref, float* nearest) {
    dtQueryFilter filter;
    const float at[3] = {p.x, p.y, p.z};
    // findNearestPoly also succeeds when no polygon lies in the box and then leaves ref at 0,
    // hence the last test.
    return p.finite() && dtStatusSucceed(query.findNearestPoly(at, kPlaceExtents, &filter, &ref, nearest)) && ref;
}
}  // namespace

bool NavMeshAgent::shouldStop(float remaining, Vec3 velocity) const {
    // Without a stopping distance arrived_ stays false and the crowd itself brings the agent to
    // its target.
    if (stoppingDistance <= 0) return false;
    // Braking takes v²/2a: start it so that the agent comes to rest just inside the distance.
    float braking = dot(velocity, velocity) / (2 * std::max(acceleration, 0.1f));
    // At speed 3.5, acceleration 8 and stopping distance 2, braking takes 12.25 / 16 = 0.77, so
    // the stop begins with 2.67 left.
    return remaining <= std::max(0.0f, stoppingDistance + braking - kStopInside);
}

void NavMeshAgent::onEnable() { Navigation::current().add(*this); }

void NavMeshAgent::onDisable() { Navigation::current().remove(*this); }

void NavMeshAgent::join() {
    Navigation& nav = Navigation::current();
    // With no navmesh loaded yet this does nothing; Navigation::load calls join again once it has
    // a crowd.
    if (index_ >= 0 || !nav.crowd()) return;
    dtPolyRef ref = 0;
    float nearest[3];
    if (!place(*nav.query(), transform().position(), ref, nearest)) {
        logError("nav: [" + object().path() + "] is not on the navmesh; it stays where it is");
        return;
    }
    dtCrowdAgentParams p = crowdParams(*this);
    index_ = nav.crowd()->addAgent(nearest, &p);
    if (index_ < 0) {
        logError("nav: [" + object().path() + "] finds the crowd full (" + std::to_string(Navigation::kMaxAgents) + ")");
        return;
    }
    applied_ = params();
    restedFrames_ = 0;
    // Remembering the snapped point keeps beforeCrowd from taking this very move for a move by
    // hand.
    written_ = toVec(nearest);
    transform().setPosition(written_);
    // The crowd knows nothing of a destination set before this slot was taken, so ask again unless
    // the agent had already arrived.
    if (hasDestination_ && !arrived_) requestTarget();
}

void NavMeshAgent::leave() {
    if (index_ < 0) return;
    if (dtCrowd* crowd = Navigation::current().crowd()) crowd->removeAgent(index_);
    index_ = -1;
}

void NavMeshAgent::requestTarget() {
    Navigation& nav = Navigation::current();
    dtPolyRef ref = 0;
    float nearest[3];
    // Looked up afresh because polygon references belong to one mesh, and the mesh may have
    // changed since setDestination.
    if (!place(*nav.query(), destination_, ref, nearest)) return;
    nav.crowd()->requestMoveTarget(index_, ref, nearest);
}

bool NavMeshAgent::setDestination(Vec3 target) {
    if (index_ < 0) {
        logError("nav: [" + object().path() + "] cannot take a destination: it is not on a navmesh");
        return false;
    }
    Navigation& nav = Navigation::current();
    dtPolyRef ref = 0;
    float nearest[3];
    if (!place(*nav.query(), target, ref, nearest)) {
        logError("nav: [" + object().path() + "] was sent to (" + std::to_string(target.x) + ", " + std::to_string(target.y) +
                 ", " + std::to_string(target.z) + "), which is off the navmesh; no path");
        return false;
    }
    // The snapped point is kept, not the one asked for, so distances are measured to a place on
    // the navmesh.
    destination_ = toVec(nearest);
    hasDestination_ = true;
    // Already within the stopping distance: it stays put, as it would on arrival.
    const dtCrowdAgent* ag = nav.crowd()->getAgent(index_);
    arrived_ = shouldStop(distance(toVec(ag->npos), destination_), toVec(ag->vel));
    if (arrived_) nav.crowd()->resetMoveTarget(index_);
    else nav.crowd()->requestMoveTarget(index_, ref, nearest);
    return true;
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (index_ >= 0) Navigation::current().crowd()->resetMoveTarget(index_);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_ || index_ < 0) return 0;
    const dtCrowdAgent* ag = Navigation::current().crowd()->getAgent(index_);
    Vec3 from = toVec(ag->npos);
    // On arrival the crowd's target was reset, so there are no corners left to follow.
    if (arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return distance(from, destination_);
    float total = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 corner = toVec(&ag->cornerVerts[i * 3]);
        total += distance(from, corner);
        from = corner;
    }
    // The crowd keeps only the next few corners; past them, count the straight line.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) total += distance(from, destination_);
    return total;
}

Vec3 NavMeshAgent::velocity() const {
    if (index_ < 0) return {};
    return toVec(Navigation::current().crowd()->getAgent(index_)->vel);
}

void NavMeshAgent::beforeCrowd() {
    if (index_ < 0) return;
    // Moved by hand (a spawn point, a warp): the agent starts again from there.
    if (distance(transform().position(), written_) > kTeleport) {
        // Leaving and joining gives a fresh slot at the new place; join fails if that is off the
        // navmesh, which the next test catches.
        leave();
        join();
        if (index_ < 0) return;
    }
    if (!(params() == applied_)) {
        dtCrowdAgentParams p = crowdParams(*this);
        Navigation::current().crowd()->updateAgentParameters(index_, &p);
        applied_ = params();
    }
}

void NavMeshAgent::afterCrowd(float dt) {
    if (index_ < 0) return;
    // Its missed time has just been made up, so counting starts over.
    restedFrames_ = 0;
    dtCrowd& crowd = *Navigation::current().crowd();
    const dtCrowdAgent* ag = crowd.getAgent(index_);
    written_ = toVec(ag->npos);
    transform().setPosition(written_);
    Vec3 v = toVec(ag->vel);
    // Below a speed of 0.1 the direction is mostly noise, so the heading is kept.
    if (v.x * v.x + v.z * v.z > 0.01f) {
        float yaw = transform().eulerAngles().y;
        float want = std::atan2(v.x, v.z) * kRadToDeg;
        // Takes the short way round: from yaw 350 to 10 the difference of -340 becomes a turn of
        // 20.
        float turn = std::remainder(want - yaw, 360.0f);
        float most = angularSpeed * dt;
        // At 120 degrees per second and a step of 1/60 s the turn is at most 2 degrees.
        yaw += std::fabs(turn) <= most ? turn : std::copysign(most, turn);
        transform().setRotation(Quat::euler({0, yaw, 0}));
    }
    if (hasDestination_ && !arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && shouldStop(remainingDistance(), v)) {
        crowd.resetMoveTarget(index_);
        arrived_ = true;
    }
}

}  // namespace eng
