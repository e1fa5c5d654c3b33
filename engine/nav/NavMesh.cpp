/*
 * Forwards both static queries to the navmesh service of whichever world is current at the call,
 * so there must be a current world.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshService.h"

namespace engine {

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, Vector3& hit) {
    return World::current()->GetService<NavMeshService>().SamplePosition(point, maxDistance, hit);
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
    return World::current()->GetService<NavMeshService>().CalculatePath(from, to, corners);
}

}  // namespace engine
