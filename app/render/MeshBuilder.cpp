#include "app/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace Halvex::App {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 12;     // pole to pole of a sphere

class Builder {
public:
    uint16_t Vertex(float x, float y, float z, float nx, float ny, float nz) {
        float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (len > 0) nx /= len, ny /= len, nz /= len;
        mesh.vertices.push_back({x, y, z, nx, ny, nz});
        return static_cast<uint16_t>(mesh.vertices.size() - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // a b c d counter-clockwise seen from outside.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    MeshData mesh;
};

// The faces of the unit box; with cells > 1 the top face is a grid of cells x cells, so a surface
// that rises or moves per vertex (ground, water) can.
void Box(Builder& b, int cells = 1) {
    // Each face: outward normal n and two axes u, v with u x v = n.
    struct Face {
        float n[3], u[3], v[3];
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        if (f.n[1] > 0 && cells > 1) {
            auto at = [&](int i, int j) {
                float su = -1 + 2.0f * i / cells, sv = -1 + 2.0f * j / cells, p[3];
                for (int k = 0; k < 3; ++k) p[k] = 0.5f * (f.n[k] + su * f.u[k] + sv * f.v[k]);
                return b.Vertex(p[0], p[1], p[2], 0, 1, 0);
            };
            const auto first = static_cast<uint16_t>(b.mesh.vertices.size());
            for (int i = 0; i <= cells; ++i)
                for (int j = 0; j <= cells; ++j) at(i, j);
            auto index = [&](int i, int j) { return static_cast<uint16_t>(first + i * (cells + 1) + j); };
            for (int i = 0; i < cells; ++i)
                for (int j = 0; j < cells; ++j) b.Quad(index(i, j), index(i + 1, j), index(i + 1, j + 1), index(i, j + 1));
            continue;
        }
        uint16_t idx[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            float p[3];
            for (int k = 0; k < 3; ++k) p[k] = 0.5f * (f.n[k] + corners[i][0] * f.u[k] + corners[i][1] * f.v[k]);
            idx[i] = b.Vertex(p[0], p[1], p[2], f.n[0], f.n[1], f.n[2]);
        }
        b.Quad(idx[0], idx[1], idx[2], idx[3]);
    }
}

// Rings of a surface of revolution around y: ring r at angle phi from the top pole, shifted up
// by `yShift` (capsule halves). Returns the first vertex of the rings.
uint16_t Rings(Builder& b, float radius, int firstRing, int lastRing, float yShift) {
    uint16_t first = static_cast<uint16_t>(b.mesh.vertices.size());
    for (int r = firstRing; r <= lastRing; ++r) {
        float phi = kPi * r / kRings;
        for (int s = 0; s <= kSegments; ++s) {
            float theta = 2 * kPi * s / kSegments;
            float nx = std::sin(phi) * std::cos(theta), ny = std::cos(phi), nz = std::sin(phi) * std::sin(theta);
            b.Vertex(radius * nx, radius * ny + yShift, radius * nz, nx, ny, nz);
        }
    }
    return first;
}

// Joins consecutive rings of kSegments + 1 vertices into quads.
void Strip(Builder& b, uint16_t first, int ringCount) {
    const int n = kSegments + 1;
    for (int r = 0; r + 1 < ringCount; ++r)
        for (int s = 0; s < kSegments; ++s) {
            auto at = [&](int rr, int ss) { return static_cast<uint16_t>(first + rr * n + ss); };
            // Upper ring r, lower ring r + 1; theta grows towards +z from +x, which runs
            // clockwise seen from above, so this order faces outwards.
            b.Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
}

void Sphere(Builder& b) { Strip(b, Rings(b, 0.5f, 0, kRings, 0), kRings + 1); }

void Capsule(Builder& b) {
    // Upper hemisphere rings 0..kRings/2 lifted by 0.5, lower kRings/2..kRings lowered by 0.5;
    // the strip between the two equators is the cylinder wall.
    uint16_t top = Rings(b, 0.5f, 0, kRings / 2, 0.5f);
    Rings(b, 0.5f, kRings / 2, kRings, -0.5f);
    Strip(b, top, kRings + 2);
}

// A flat disc at height y facing up (+1) or down (-1).
void Cap(Builder& b, float y, float radius, float facing) {
    uint16_t centre = b.Vertex(0, y, 0, 0, facing, 0);
    uint16_t first = static_cast<uint16_t>(b.mesh.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
        float theta = 2 * kPi * s / kSegments;
        b.Vertex(radius * std::cos(theta), y, radius * std::sin(theta), 0, facing, 0);
    }
    for (int s = 0; s < kSegments; ++s) {
        auto a = static_cast<uint16_t>(first + s), c = static_cast<uint16_t>(first + s + 1);
        if (facing > 0)
            b.Triangle(centre, c, a);
        else
            b.Triangle(centre, a, c);
    }
}

// The side of a frustum from (bottom radius, y0) to (top radius, y1); for a cone the slanted
// normal leans up by the slope.
void Side(Builder& b, float r0, float y0, float r1, float y1) {
    float slope = (r0 - r1) / (y1 - y0);
    uint16_t first = static_cast<uint16_t>(b.mesh.vertices.size());
    for (float y : {y1, y0}) {
        float r = y == y1 ? r1 : r0;
        for (int s = 0; s <= kSegments; ++s) {
            float theta = 2 * kPi * s / kSegments;
            float c = std::cos(theta), sn = std::sin(theta);
            b.Vertex(r * c, y, r * sn, c, slope, sn);
        }
    }
    Strip(b, first, 2);
}

void Cylinder(Builder& b) {
    Side(b, 0.5f, -1, 0.5f, 1);
    Cap(b, 1, 0.5f, 1);
    Cap(b, -1, 0.5f, -1);
}

void Cone(Builder& b) {
    Side(b, 0.5f, -0.5f, 0, 0.5f);
    Cap(b, -0.5f, 0.5f, -1);
}

void Plane(Builder& b) {
    // A 10 x 10 grid, so per-vertex fog and lighting stay smooth across large grounds.
    constexpr int kCells = 10;
    uint16_t first = static_cast<uint16_t>(b.mesh.vertices.size());
    for (int i = 0; i <= kCells; ++i)
        for (int j = 0; j <= kCells; ++j) b.Vertex(-5.0f + i, 0, -5.0f + j, 0, 1, 0);
    auto at = [&](int i, int j) { return static_cast<uint16_t>(first + i * (kCells + 1) + j); };
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) b.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
}

}  // namespace

MeshData BuildSurfaceBox(int cells) {
    Builder b;
    Box(b, std::clamp(cells, 1, 128));
    return std::move(b.mesh);
}

MeshData BuildPrimitive(engine::PrimitiveMesh kind) {
    Builder b;
    switch (kind) {
        case engine::PrimitiveMesh::Box: Box(b); break;
        case engine::PrimitiveMesh::Sphere: Sphere(b); break;
        case engine::PrimitiveMesh::Capsule: Capsule(b); break;
        case engine::PrimitiveMesh::Cylinder: Cylinder(b); break;
        case engine::PrimitiveMesh::Plane: Plane(b); break;
        case engine::PrimitiveMesh::Cone: Cone(b); break;
    }
    return std::move(b.mesh);
}

}  // namespace Halvex::App
