/*
 * Turns each collider shape into world-space triangles added to shared vertex and index lists.
 * Boxes go through one helper, spheres and capsules through another, while meshes copy their own
 * faces. Indices are offset by the vertex count found on entry, so several colliders can be
 * appended to the same lists in turn.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

// Registration and world-space triangles of the collider shapes. Joining the physics world is
// in the physics backend.
namespace engine {
namespace {

void AddBox(const Transform* t, Vector3 center, Vector3 half, std::vector<Vector3>& v, std::vector<int>& idx) {
    int base = static_cast<int>(v.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: i = 5 (binary 101) gives +x, -y, +z.
        Vector3 c{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        v.push_back(t->TransformPoint(center + c));
    }
    // Faces as corner quads (bit 0 = +x, bit 1 = +y, bit 2 = +z), wound counter-clockwise outside.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (auto& f : faces) {
        idx.insert(idx.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
    }
}

// A UV sphere (or the two halves of a capsule, pulled apart by `stretch` along `axis`).
void AddRound(const Transform* t, Vector3 center, float radius, int axis, float stretch, std::vector<Vector3>& v,
              std::vector<int>& idx) {
    // This makes 9 rings of 12 vertices, 108 in all, and 8 * 12 * 2 = 192 triangles. The first and
    // last rings shrink to the poles, so one triangle of each quad there has practically no area.
    constexpr int rings = 8, segments = 12;
    int base = static_cast<int>(v.size());
    for (int r = 0; r <= rings; ++r) {
        float phi = Mathf::PI * static_cast<float>(r) / rings;
        for (int s = 0; s < segments; ++s) {
            float theta = 2 * Mathf::PI * static_cast<float>(s) / segments;
            float a = std::cos(phi) * radius;
            // The middle ring, r = 4, goes with the upper half, so the band between rings 4 and 5
            // spans the capsule's straight side. A zero stretch leaves a plain sphere.
            a += (r <= rings / 2 ? stretch : -stretch);
            float b = std::sin(phi) * std::cos(theta) * radius, c = std::sin(phi) * std::sin(theta) * radius;
            // An axis other than 0 or 1 is taken as z.
            Vector3 p = axis == 0 ? Vector3{a, b, c} : axis == 1 ? Vector3{c, a, b} : Vector3{b, c, a};
            v.push_back(t->TransformPoint(center + p));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The modulo closes the ring: segment 11 joins back to segment 0.
            int i0 = base + r * segments + s, i1 = base + r * segments + (s + 1) % segments;
            int i2 = i0 + segments, i3 = i1 + segments;
            idx.insert(idx.end(), {i0, i2, i1, i1, i2, i3});
        }
}

}  // namespace

HALVEX_REGISTER(Collider, Component) { HALVEX_FIELDS(isTrigger, center, walkable); }

HALVEX_REGISTER(BoxCollider, Collider) { t.Field("size", &BoxCollider::size); }
HALVEX_REGISTER(SphereCollider, Collider) { t.Field("radius", &SphereCollider::radius); }
HALVEX_REGISTER(CapsuleCollider, Collider) { HALVEX_FIELDS(radius, height, direction); }
HALVEX_REGISTER(MeshCollider, Collider) { HALVEX_FIELDS(vertices, triangles); }

void BoxCollider::AppendTriangles(std::vector<Vector3>& v, std::vector<int>& idx) const {
    AddBox(transform(), center, size * 0.5f, v, idx);
}

void SphereCollider::AppendTriangles(std::vector<Vector3>& v, std::vector<int>& idx) const {
    AddRound(transform(), center, radius, 1, 0, v, idx);
}

void CapsuleCollider::AppendTriangles(std::vector<Vector3>& v, std::vector<int>& idx) const {
    // Distance from the centre to each hemisphere's centre. Height 2 and radius 0.5 give 0.5, so
    // the ends lie at 1 and -1; a height below twice the radius gives 0, a sphere.
    float stretch = std::max(0.0f, height * 0.5f - radius);
    AddRound(transform(), center, radius, direction, stretch, v, idx);
}

void CharacterController::AppendTriangles(std::vector<Vector3>& v, std::vector<int>& idx) const {
    float stretch = std::max(0.0f, height * 0.5f - radius);
    AddRound(transform(), center, radius, 1, stretch, v, idx);
}

void MeshCollider::AppendTriangles(std::vector<Vector3>& v, std::vector<int>& idx) const {
    int base = static_cast<int>(v.size());
    for (Vector3 p : vertices) v.push_back(transform()->TransformPoint(p));
    int n = static_cast<int>(vertices.size());
    // An incomplete triple at the end is ignored.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Skipping a face leaves its vertices in the list, so base + index stays right for the
        // faces that follow.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        idx.insert(idx.end(), {base + a, base + b, base + c});
    }
}

}  // namespace engine
