#pragma once
// A body simulated by Bullet, made of the solid colliders on its own object. Angular
// values are in degrees; forces take the four modes of the game's engine.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/describe.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;
struct btDefaultMotionState;

namespace eng {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits of Rigidbody::constraints.
enum RigidbodyConstraint : int {
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Changes to these take effect at the next physics step.
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = 0;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 degreesPerSecond);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // Pushes away from `centre` (lowered by `upwardsModifier` so bodies also lift),
    // falling off linearly to nothing at `radius`; radius 0 reaches everywhere.
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

    static void describe(Describe<Rigidbody>& d) {
        d.field("mass", &Rigidbody::mass)
            .field("drag", &Rigidbody::drag)
            .field("angularDrag", &Rigidbody::angularDrag)
            .field("useGravity", &Rigidbody::useGravity)
            .field("isKinematic", &Rigidbody::isKinematic)
            .field("constraints", &Rigidbody::constraints);
    }

private:
    friend class PhysicsWorld;
    friend class Collider;

    // Regathers the solid colliders of the object into the body's shape.
    void rebuild();
    void applySettings();
    bool refuse(Vec3 v, const char* what) const;
    void applyForce(Vec3 force, ForceMode mode);
    void applyTorque(Vec3 torque, ForceMode mode);
    void syncIn(PhysicsWorld& physics);
    void syncOut();
    PhysicsWorld& physics() const;

    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> empty_;
    std::unique_ptr<btDefaultMotionState> motion_;
    std::unique_ptr<btRigidBody> body_;
    Vec3 syncedPosition_;
    Quat syncedRotation_;
    Vec3 velocityBeforeStep_;
    struct Settings {
        float mass, drag, angularDrag;
        bool useGravity, isKinematic;
        int constraints;
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    Settings settings() const { return {mass, drag, angularDrag, useGravity, isKinematic, constraints}; }
    Settings applied_{};
    enum class Filed : std::uint8_t { No, Simulated, Waiting };
    Filed filed_ = Filed::No;  // which of the physics world's lists holds it
};

}  // namespace eng
