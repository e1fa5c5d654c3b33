#pragma once
// What the renderer skips without changing the picture: a mesh renderer whose bounding sphere
// lies wholly outside a view volume (the camera's frustum, or the light's box for the shadow
// map) covers no pixel of that view.
#include <array>
#include <glm/glm.hpp>

#include "app/render/MeshBuilder.h"

namespace Halvex::App {

struct Sphere {
    glm::vec3 centre{0};
    float radius = 0;
};

// The sphere around a mesh's vertices, in its local units (centred on their bounding box).
Sphere BoundsOf(const MeshData& mesh);

// `local` placed by `world`: the centre moved, the radius grown by the largest axis scale, so the
// sphere still holds every vertex under non-uniform scale, rotation and shear.
Sphere Transformed(const Sphere& local, const glm::mat4& world);

// The volume a view-projection matrix maps into clip space (-w..w on each axis): a frustum for a
// perspective camera, a box for an orthographic one.
// The clip-space map that makes the rectangle [lo, hi] of the screen (normalised device
// coordinates) the whole view: ViewVolume(ScreenRect(lo, hi) * viewProjection) is the part of
// the view over that rectangle.
glm::mat4 ScreenRect(glm::vec2 lo, glm::vec2 hi);

class ViewVolume {
public:
    explicit ViewVolume(const glm::mat4& viewProjection);
    // False only when the sphere is wholly outside one of the six planes.
    bool Touches(const Sphere& s) const;

private:
    std::array<glm::vec4, 6> planes_;  // xyz: inward normal (unit length), w: offset
};

}  // namespace Halvex::App
