/*
 * Sets up named objects with one collider apiece for the physics tests. box() gives a fixed shape
 * and ball() adds a Rigidbody. The world owns what they create, so the returned references are
 * good while the scene lives.
 */
#pragma once
// Small physics scenes built by hand on a TestWorld: a floor, boxes, balls.
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "support/test_world.h"

namespace testing_support {

struct PhysicsScene {
    TestWorld t;
    // Declared after t, which has to exist before its service can be bound.
    eng::PhysicsWorld& physics = t.world().service<eng::PhysicsWorld>();

    eng::SceneObject& box(const std::string& name, eng::Vec3 position, eng::Vec3 size, int layer = 0) {
        eng::SceneObject& o = t.object(name);
        o.layer = layer;
        o.transform().setPosition(position);
        o.addComponent<eng::BoxCollider>().setSize(size);
        return o;
    }
    // Half a metre down with a thickness of 1 m, so the top surface lies at y = 0.
    eng::SceneObject& floor() { return box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    eng::Rigidbody& ball(const std::string& name, eng::Vec3 position, float radius = 0.5f, int layer = 0) {
        eng::SceneObject& o = t.object(name);
        o.layer = layer;
        o.transform().setPosition(position);
        o.addComponent<eng::SphereCollider>().setRadius(radius);
        return o.addComponent<eng::Rigidbody>();
    }
};

}  // namespace testing_support
