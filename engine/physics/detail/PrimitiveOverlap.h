#pragma once
// Exact overlap of the primitive shapes colliders are made of (boxes, spheres, capsules), in
// closed form: a few dozen multiplications where a GJK query walks support points, which is what
// a crowd of sword volumes over capsules asks every step.
#include <btBulletCollisionCommon.h>

#include <optional>

namespace engine::detail {

// Whether the two shapes at their poses touch or overlap; nothing when either is not a box,
// sphere or capsule (the caller then asks a general test).
std::optional<bool> PrimitiveOverlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                                     const btTransform& poseB);

}  // namespace engine::detail
