#pragma once
// The level geometry a navmesh is baked from: world-space triangles with an area per triangle,
// grouped by the collider they came from.
#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class World;
}

namespace engine::nav {

struct NavShape {
    int firstTri = 0;
    int triCount = 0;
    // Closed convex shapes (boxes, spheres, capsules) are solid: everything between their lowest
    // and highest surface in a column is filled. Meshes are surfaces only.
    bool solid = false;
    bool walkable = false;  // has at least one walkable triangle
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
};

struct NavGeometry {
    std::vector<float> verts;          // x, y, z per vertex
    std::vector<int> tris;             // three vertex indices per triangle
    std::vector<unsigned char> areas;  // per triangle: walkable area id or the null area
    std::vector<NavShape> shapes;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    bool hasWalkable = false;

    // Adds one collider's triangles. A triangle is walkable when the collider is and its
    // upward-facing slope is at most maxSlope degrees; everything else only blocks.
    void Add(const std::vector<Vector3>& vertices, const std::vector<int>& indices, bool walkable, bool solid,
             float maxSlope);
};

// Every static collider that takes part in the bake: enabled, on an active object, not a
// trigger, not moved by a body, a character controller or a navmesh agent. Walkable ones become floor, the others
// obstacles. Objects are taken in creation order, so a bake is reproducible.
NavGeometry CollectGeometry(World& world, float maxSlope);

}  // namespace engine::nav
