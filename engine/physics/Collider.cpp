#include "engine/physics/Collider.h"

// Placeholder until the physics world joins: colliders are static and report nothing.
namespace engine {
Rigidbody* Collider::attachedRigidbody() const { return nullptr; }
void Collider::OnEnable() {}
void Collider::OnDisable() {}
}  // namespace engine
