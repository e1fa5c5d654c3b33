#pragma once
// Queries against the physics world of the current world. Colliders are seen where the last
// physics step (or the last CharacterController::Move) put them; PhysicsWorld::SyncTransforms
// brings them up to date at once. Distances in world units; a mask has bit n set for layer n.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;      // of the surface hit, facing the ray
    float distance = 0;  // from the ray's origin
    Ref<Collider> collider;
    Ref<Transform> transform;  // the collider's
};

// Whether trigger volumes take part in a query.
enum class QueryTriggers { Ignore, Collide };

namespace Physics {

inline constexpr int kAllLayers = ~0;
inline constexpr int kIgnoreRaycastLayer = 2;
// Every layer but "Ignore Raycast".
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

// The nearest collider on the ray within maxDistance (unbounded by default) whose object's
// layer is in layerMask. A zero direction hits nothing.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
             QueryTriggers triggers = QueryTriggers::Ignore);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
             int layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
             QueryTriggers triggers = QueryTriggers::Ignore);
bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::Ignore);

// Colliders whose shape overlaps the sphere, in creation order. The pointers are valid until
// the end of the frame.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);

// Acceleration of falling bodies and controllers, world units per second squared.
Vector3 gravity();
void SetGravity(Vector3 g);

}  // namespace Physics
}  // namespace engine
