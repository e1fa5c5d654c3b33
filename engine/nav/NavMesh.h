#pragma once
// Queries on the current world's navmesh (see NavMeshService: baked at scene load, or on first
// use in a world that loads no scene). Positions are in world space.
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class NavMesh {
public:
    // The point of the navmesh nearest `point`, if it lies within `maxDistance` of it.
    [[nodiscard]] static bool SamplePosition(Vector3 point, float maxDistance, Vector3& hit);
    // The corners of the shortest path from `from` to `to`, both snapped onto the navmesh first
    // (within the service's queryExtents). True when the path reaches `to`; when it cannot,
    // `corners` leads to the reachable point nearest it and the result is false. Empty when
    // either end is off the navmesh.
    [[nodiscard]] static bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
};

}  // namespace engine
