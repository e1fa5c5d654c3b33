/*
 * Forwards each call to the PhysicsWorld of whichever world is current at that moment; nothing is
 * kept here, so queries and gravity follow a change of world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {
namespace {

// The pointer is dereferenced as is, so a world must be current.
PhysicsWorld& Current() { return World::current()->GetService<PhysicsWorld>(); }

}  // namespace

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
             QueryTriggers triggers) {
    // On a miss, hit keeps what the caller had in it.
    return Current().Raycast(Ray{origin, direction}, maxDistance, layerMask, triggers, &hit);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggers triggers) {
    return Current().Raycast(Ray{origin, direction}, maxDistance, layerMask, triggers, nullptr);
}

bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, QueryTriggers triggers) {
    return Current().Raycast(ray, maxDistance, layerMask, triggers, &hit);
}

bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    return Current().Raycast(ray, maxDistance, layerMask, triggers, nullptr);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggers triggers) {
    // A negative or NaN radius finds nothing; zero is raised to 1e-6.
    return Current().OverlapSphere(center, radius, layerMask, triggers);
}

Vector3 gravity() { return Current().gravity; }

// Affects the current world only; velocities already gained stay.
void SetGravity(Vector3 g) { Current().gravity = g; }

}  // namespace engine::Physics
