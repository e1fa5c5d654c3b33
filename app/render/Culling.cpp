#include "app/render/Culling.h"

#include <algorithm>
#include <cmath>

namespace Halvex::App {

Sphere BoundsOf(const MeshData& mesh) {
    if (mesh.vertices.empty()) return {};
    glm::vec3 lo(mesh.vertices[0].px, mesh.vertices[0].py, mesh.vertices[0].pz), hi = lo;
    for (const MeshVertex& v : mesh.vertices) {
        lo = glm::min(lo, glm::vec3(v.px, v.py, v.pz));
        hi = glm::max(hi, glm::vec3(v.px, v.py, v.pz));
    }
    Sphere s{(lo + hi) * 0.5f, 0};
    for (const MeshVertex& v : mesh.vertices) s.radius = std::max(s.radius, glm::distance(s.centre, {v.px, v.py, v.pz}));
    return s;
}

Sphere Transformed(const Sphere& local, const glm::mat4& world) {
    // How far the matrix can stretch a unit vector: the square root of the largest eigenvalue of
    // MᵀM, bounded by Gershgorin's circles (each column's squared length plus its dot products
    // with the others). Exact for rotation and scale; a little generous under shear.
    const glm::vec3 c[3] = {world[0], world[1], world[2]};
    float most = 0;
    for (int i = 0; i < 3; ++i) {
        float row = glm::dot(c[i], c[i]);
        for (int j = 0; j < 3; ++j)
            if (j != i) row += std::abs(glm::dot(c[i], c[j]));
        most = std::max(most, row);
    }
    return {glm::vec3(world * glm::vec4(local.centre, 1)), local.radius * std::sqrt(most)};
}

glm::mat4 ScreenRect(glm::vec2 lo, glm::vec2 hi) {
    const glm::vec2 size = glm::max(hi - lo, glm::vec2(1e-6f));
    glm::mat4 m(1);
    m[0][0] = 2 / size.x;
    m[1][1] = 2 / size.y;
    m[3][0] = -(lo.x + hi.x) / size.x;
    m[3][1] = -(lo.y + hi.y) / size.y;
    return m;
}

ViewVolume::ViewVolume(const glm::mat4& m) {
    // A clip-space point is inside when -w <= x, y, z <= w: each bound is a plane in world space,
    // a sum or difference of the matrix's rows.
    const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                              {m[0][1], m[1][1], m[2][1], m[3][1]},
                              {m[0][2], m[1][2], m[2][2], m[3][2]},
                              {m[0][3], m[1][3], m[2][3], m[3][3]}};
    for (int axis = 0; axis < 3; ++axis) {
        planes_[static_cast<size_t>(2 * axis)] = row[3] + row[axis];
        planes_[static_cast<size_t>(2 * axis + 1)] = row[3] - row[axis];
    }
    for (glm::vec4& p : planes_) {
        const float n = glm::length(glm::vec3(p));
        p = n > 0 ? p / n : glm::vec4(0, 0, 0, 1);  // a degenerate plane rejects nothing
    }
}

bool ViewVolume::Touches(const Sphere& s) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), s.centre) + p.w < -s.radius) return false;
    return true;
}

}  // namespace Halvex::App
