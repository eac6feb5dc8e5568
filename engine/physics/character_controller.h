#pragma once
// A capsule moved by sweeps rather than by forces: it slides along walls, climbs steps
// up to `stepOffset`, stays off slopes steeper than `slopeLimit`, and tells the
// components of its object about every collider it runs into (onControllerHit).
#include "engine/physics/collider.h"

namespace eng {

enum CollisionFlags : int { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController : public Collider {
public:
    float height = 2;
    float radius = 0.5f;
    float stepOffset = 0.3f;
    float slopeLimit = 45;  // degrees
    float skinWidth = 0.08f;

    // Returns the CollisionFlags of the move.
    int move(Vec3 motion);
    bool isGrounded() const { return grounded_; }
    Vec3 velocity() const { return velocity_; }
    void setHeight(float h);
    void setRadius(float r);
    void setCenter(Vec3 c);

    static void describe(Describe<CharacterController>& d) {
        d.field("height", &CharacterController::height)
            .field("radius", &CharacterController::radius)
            .field("center", &CharacterController::center)
            .field("stepOffset", &CharacterController::stepOffset)
            .field("slopeLimit", &CharacterController::slopeLimit)
            .field("skinWidth", &CharacterController::skinWidth);
    }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    void appendLocalTriangles(TriangleSoup&, const ToWorld&) const override {}
    bool alwaysAlone() const override { return true; }
    btTransform pose() const override;  // upright, whatever the object's rotation

private:
    struct SweepHit {
        bool hit = false;
        float distance = 0;
        Vec3 point, normal;
        Ref<Collider> collider;
    };
    SweepHit sweep(Vec3 from, Vec3 delta) const;
    // Along what it meets; a slope too steep to stand on is a wall when `steepIsWall`.
    Vec3 slide(Vec3 from, Vec3 delta, int& flags, bool steepIsWall = true);
    bool restsOnARim(Vec3 capsuleCentre, const SweepHit& below, float cosLimit) const;
    // Moves `pos` up by at most `height`; returns how far it went.
    float rise(Vec3& pos, float height, int& flags);
    // The horizontal part of a move, over a step when one is in the way; `stepped` is the height climbed.
    Vec3 walkAcross(Vec3 pos, Vec3 across, int& flags, float& stepped);
    static float horizontalProgress(Vec3 from, Vec3 to);
    void note(const SweepHit& hit);
    void placeAt(Vec3 capsuleCentre);

    bool grounded_ = false;
    Vec3 velocity_;
    std::vector<SweepHit> hits_;
    Vec3 motion_;
};

}  // namespace eng
