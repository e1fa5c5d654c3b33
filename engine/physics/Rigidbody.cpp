/*
 * Folds each push straight into velocity, keeping no force total, and joins or leaves the physics
 * world as the component is switched on or off.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

HALVEX_REGISTER(Rigidbody, Component) { HALVEX_FIELDS(mass, useGravity, isKinematic, velocity); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    float dt = static_cast<float>(World::current()->fixedDeltaTime());
    // Zero or negative mass gives 0, so Force and Impulse then change nothing.
    float inverseMass = mass > 0 ? 1 / mass : 0;
    switch (mode) {
        // With force 10, mass 2 and a 0.02 s step, velocity gains 10 * 0.5 * 0.02 = 0.1.
        case ForceMode::Force: velocity += force * (inverseMass * dt); break;
        case ForceMode::Acceleration: velocity += force * dt; break;
        case ForceMode::Impulse: velocity += force * inverseMass; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::OnEnable() { World::current()->GetService<PhysicsWorld>().Add(this); }

void Rigidbody::OnDisable() {
    // Without a physics service there is nothing to leave.
    if (auto* physics = World::current()->FindService<PhysicsWorld>()) physics->Remove(this);
}

}  // namespace engine
