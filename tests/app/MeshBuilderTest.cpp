/*
 * Checks generated meshes against a table of expected bounds and volumes. The one test builds each
 * row's mesh, measures the extent of its vertices, then walks its triangles, comparing each
 * winding with the vertex normals and adding up a signed volume. Winding is thus tested face by
 * face and, for closed shapes, once more by the sign of the total.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/render/MeshBuilder.h"

namespace Halvex::App {
namespace {

using engine::PrimitiveMesh;

struct Shape {
    PrimitiveMesh kind;
    const char* name;
    float lo[3], hi[3];
    bool closed;
    float volume;  // of the ideal shape; tessellation makes it a little smaller
    // Zero builds `kind` with BuildPrimitive; any other value goes to BuildSurfaceBox and `kind`
    // is not read.
    int surfaceCells = 0;  // a surface box with this fine a top instead of the primitive
};

constexpr float kPi = 3.14159265f;
// At radius 0.5 a round cross-section is kPi / 4 and a ball 4/3 * kPi / 8, about 0.524. The
// capsule is a cylinder of height 1 plus one such ball, about 1.309 in all.
const Shape kShapes[] = {
    {PrimitiveMesh::Box, "Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1},
    {PrimitiveMesh::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 4.0f / 3 * kPi / 8},
    {PrimitiveMesh::Capsule, "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, kPi / 4 + 4.0f / 3 * kPi / 8},
    {PrimitiveMesh::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, kPi / 4 * 2},
    {PrimitiveMesh::Plane, "Plane", {-5, 0, -5}, {5, 0, 5}, false, 0},
    {PrimitiveMesh::Cone, "Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, kPi / 4 / 3},
    {PrimitiveMesh::Box, "SurfaceBox", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1, 7},
};

struct V {
    float x, y, z;
};
V Sub(const MeshVertex& a, const MeshVertex& b) { return {a.px - b.px, a.py - b.py, a.pz - b.pz}; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

TEST(MeshBuilder, PrimitivesHaveTheContentSizesAndOutwardWinding) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        MeshData m = s.surfaceCells ? BuildSurfaceBox(s.surfaceCells) : BuildPrimitive(s.kind);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : m.vertices) {
            const float p[3] = {v.px, v.py, v.pz};
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
            EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-4f);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], s.lo[k], 1e-4f) << "axis " << k;
            EXPECT_NEAR(hi[k], s.hi[k], 1e-4f) << "axis " << k;
        }
        double volume = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &c = m.vertices[m.indices[i + 2]];
            // Its length is twice the triangle's area, so a triangle collapsed to almost nothing
            // has no usable direction and skips the check below.
            V n = Cross(Sub(b, a), Sub(c, a));
            // Counter-clockwise seen from outside: the face normal agrees with the vertex normals.
            if (n.x * n.x + n.y * n.y + n.z * n.z > 1e-12f) {
                for (const MeshVertex* v : {&a, &b, &c}) {
                    EXPECT_GT(n.x * v->nx + n.y * v->ny + n.z * v->nz, 0) << "triangle " << i / 3;
                }
            }
            // The signed volume of the tetrahedron from the origin to this triangle, a . (b x c) /
            // 6. Over a closed surface the parts outside the shape cancel out.
            volume += (a.px * (b.py * c.pz - b.pz * c.py) - a.py * (b.px * c.pz - b.pz * c.px) +
                       a.pz * (b.px * c.py - b.py * c.px)) /
                      6;
        }
        // A closed surface wound outwards encloses a positive volume close to the shape's.
        if (s.closed) {
            // Within 4 percent: a unit box must come out between 0.96 and 1.04.
            EXPECT_NEAR(volume, s.volume, s.volume * 0.04);
        }
    }
}

}  // namespace
}  // namespace Halvex::App
