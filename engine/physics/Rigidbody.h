#pragma once
// A body that moves its object's colliders and those of its children (they form one body: they
// never report triggers among themselves). A kinematic body is moved by code through its
// transform. A dynamic body falls under gravity and moves by its velocity each physics step,
// stopping at solid colliders (no rotation, bounce or friction).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody final : public Component {
    HALVEX_TYPE(Rigidbody)
public:
    float mass = 1;  // kilograms; only forces and impulses use it
    bool useGravity = true;
    bool isKinematic = false;
    Vector3 velocity;  // world units per second; dynamic bodies move by it

    // Changes the velocity of a dynamic body: a force (newtons) or an acceleration acts over
    // one physics step, an impulse (newton seconds) or a velocity change at once. Ignored by
    // kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool joined_ = false;  // moving its colliders in the physics world
};

}  // namespace engine
