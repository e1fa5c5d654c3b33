#pragma once
// Exact ray tests for the convex shapes colliders use: boxes, spheres and capsules. Bullet's
// convex ray casts are iterative and leave millimetre errors and tilted normals on flat faces.
// A ray that starts inside a shape does not hit it.
#include <btBulletCollisionCommon.h>

namespace engine::detail {

struct RayShapeHit {
    btScalar distance = 0;  // along the ray
    btVector3 normal{0, 0, 0};
};

enum class RayShapeResult { Hit, Miss, NotAnalytic };

// `direction` is a unit vector; hits farther than maxDistance miss.
RayShapeResult RayShape(const btCollisionObject& object, const btVector3& from, const btVector3& direction,
                        btScalar maxDistance, RayShapeHit& hit);

}  // namespace engine::detail
