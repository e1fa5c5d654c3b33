/*
 * Ties a collider's life cycle to the physics world: enabling adds it, disabling removes it and
 * destroying it makes the world forget it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* b = GetComponentInParent<Rigidbody>();
    // A switched-off body counts as none, and no second search is made.
    return b && b->isActiveAndEnabled() ? b : nullptr;
}

void Collider::OnEnable() { World::current()->GetService<PhysicsWorld>().Add(this); }

void Collider::OnDisable() {
    if (auto* physics = World::current()->FindService<PhysicsWorld>()) physics->Remove(this);
}

void Collider::OnDestroy() {
    if (auto* physics = World::current()->FindService<PhysicsWorld>()) physics->Forget(this);
}

}  // namespace engine
