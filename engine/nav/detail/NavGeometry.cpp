/*
 * Turns the level's colliders into one triangle list for the navmesh bake. CollectGeometry walks
 * the active objects, filters their colliders and passes the triangles of each one to
 * NavGeometry::Add. Add appends them to shared vertex, index and area arrays, records which range
 * belongs to the shape, and widens the overall bounds.
 */
#include "engine/nav/detail/NavGeometry.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace engine::nav {
namespace {

// Colliders that move: those of bodies, of characters and of anything carried by an agent (an
// enemy's hit capsule, say) are no part of the level.
bool Bakes(const Collider* c) {
    return c->isActiveAndEnabled() && !c->isTrigger && !c->attachedRigidbody() &&
           !c->GetComponentInParent<CharacterController>() && !c->GetComponentInParent<NavMeshAgent>();
}

}  // namespace

void NavGeometry::Add(const std::vector<Vector3>& v, const std::vector<int>& idx, bool walkable, bool solid,
                      float maxSlope) {
    if (v.empty() || idx.size() < 3) return;
    // Indices in `idx` count from the start of `v`, so they are shifted by the vertices already
    // stored: after an 8-vertex shape, index 0 becomes 8.
    const int base = static_cast<int>(verts.size() / 3);
    NavShape shape;
    shape.firstTri = static_cast<int>(tris.size() / 3);
    shape.solid = solid;
    Vector3 lo = v[0], hi = v[0], centroid;
    for (Vector3 p : v) {
        verts.insert(verts.end(), {p.x, p.y, p.z});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        centroid += p;
    }
    centroid = centroid / static_cast<float>(v.size());

    // The cosine shrinks as the slope grows, so steeper means a smaller `up`. With a 45 degree
    // limit minUp is about 0.707: a 30 degree face (0.866) passes, a 60 degree one (0.5) does not.
    const float minUp = std::cos(maxSlope * Mathf::Deg2Rad);
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        const float len = n.magnitude();
        // Which way a face points is read from the shape, not from its winding: outward from the
        // middle of a closed shape, and either side of a mesh surface.
        float up = 0;
        if (len > 0) {
            up = n.y / len;
            // A box's underside wound to face up is flipped to -1 here, so it never counts as
            // floor.
            if (solid && Vector3::Dot(n, (a + b + c) / 3.0f - centroid) < 0) up = -up;
            if (!solid) up = std::fabs(up);
        }
        tris.insert(tris.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
        const bool flat = walkable && len > 0 && up > minUp;
        // Steep and zero-area triangles are kept too, marked unwalkable, so `areas` holds one
        // entry per triangle.
        areas.push_back(flat ? RC_WALKABLE_AREA : RC_NULL_AREA);
        shape.walkable = shape.walkable || flat;
    }
    shape.triCount = static_cast<int>(tris.size() / 3) - shape.firstTri;
    shape.bmin[0] = lo.x;
    shape.bmin[1] = lo.y;
    shape.bmin[2] = lo.z;
    shape.bmax[0] = hi.x;
    shape.bmax[1] = hi.y;
    shape.bmax[2] = hi.z;
    // The first shape sets the bounds outright, so their earlier values cannot stretch them.
    if (shapes.empty()) {
        std::copy(shape.bmin, shape.bmin + 3, bmin);
        std::copy(shape.bmax, shape.bmax + 3, bmax);
    } else {
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], shape.bmin[k]);
            bmax[k] = std::max(bmax[k], shape.bmax[k]);
        }
    }
    hasWalkable = hasWalkable || shape.walkable;
    shapes.push_back(shape);
}

NavGeometry CollectGeometry(World& world, float maxSlope) {
    NavGeometry g;
    std::vector<Vector3> v;
    std::vector<int> idx;
    world.ForEachObject([&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (Collider* c : go->GetComponents<Collider>()) {
            if (!Bakes(c)) continue;
            // Add takes everything in both buffers, so triangles left from the previous collider
            // would go in twice.
            v.clear();
            idx.clear();
            c->AppendTriangles(v, idx);
            g.Add(v, idx, c->walkable, dynamic_cast<MeshCollider*>(c) == nullptr, maxSlope);
        }
    });
    return g;
}

}  // namespace engine::nav
