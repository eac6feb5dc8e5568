#pragma once
// What the contact hooks and the queries hand to game code.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

class Collider;
class Rigidbody;
class CharacterController;
class Transform;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // points from the other collider towards this one
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// A solid touch, reported once when it begins, from the receiving object's side.
struct Contact {
    Ref<Collider> collider;    // the other one
    Ref<Rigidbody> rigidbody;  // the other one's, if any
    Vec3 relativeVelocity;     // ours minus theirs, before the step resolved the touch
    std::vector<ContactPoint> points;
};

struct ControllerHit {
    Ref<CharacterController> controller;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Vec3 point;
    Vec3 normal;
    Vec3 moveDirection;
    float moveLength = 0;
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Transform> transform;
    Ref<Rigidbody> rigidbody;
};

}  // namespace eng
