#pragma once
// Bullet shapes for the collider components, in world scale.
#include <memory>

#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

enum ShapeKind { kBox, kSphere, kCapsule, kController, kMesh, kNone };

ShapeKind KindOf(const Collider& c);
// The local point the collision object sits on: the collider's centre (the object's origin
// for meshes, whose vertices are local already).
Vector3 AnchorOf(ShapeKind kind, const Collider& c);
// The parameters of the collider's shape at world scale `scale`.
ShapeKey KeyOf(ShapeKind kind, const Collider& c, Vector3 scale);
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const ShapeKey& key,
                                             std::unique_ptr<btTriangleMesh>& mesh);

}  // namespace engine::detail
