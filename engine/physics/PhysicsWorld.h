#pragma once
// The physics system of a world: every enabled collider of an active object, kept in one
// collision world. Each fixed step, after the FixedUpdates, it
//   1. reads every collider's pose (world position, rotation and scale) from its transform,
//   2. moves dynamic Rigidbodies by gravity and velocity,
//   3. reports trigger overlaps: a pair of overlapping colliders reports when at least one is a
//      trigger and at least one is moved by a body (it is a CharacterController, or its object
//      or a parent has a Rigidbody); colliders of one Rigidbody never pair. A new pair gets
//      OnTriggerEnter, a continuing one OnTriggerStay, an ended one OnTriggerExit, on every
//      active enabled behaviour of both objects, each given the other collider. A pair that
//      ends because a collider left the world (disabled, deactivated, destroyed) reports no
//      Exit. Pairs are told in the order of their colliders' creation.
// Taps on objects (engine/input/Picking.h) cast their rays through Raycast.
#include <memory>
#include <vector>

#include "engine/core/Service.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;
class World;
namespace detail {
class BulletWorld;
}

class PhysicsWorld final : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Physics;
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    Vector3 gravity{0, -9.81f, 0};

    void FixedStep(double dt) override;

    // Reads every collider's pose and shape from its object now (the step does it anyway).
    void SyncTransforms();

    bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers, RaycastHit* hit);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggers triggers);
    // Colliders in the world, controllers included.
    size_t colliderCount() const;

    // Membership, called by the components as they are enabled, disabled and destroyed. A
    // disabled collider keeps its entry, out of every pair and query, until it is enabled again
    // or destroyed.
    void Add(Collider* c);
    void Remove(Collider* c);
    void Forget(Collider* c);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    // Re-reads one collider's pose and shape (after a controller moved its transform).
    void Sync(Collider* c);

    detail::BulletWorld& backend();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
