#pragma once
// The primitive shapes as triangle meshes, in the object's local units (1 = one world unit at
// scale 1), matching the sizes the content is laid out with:
//   Box       1 x 1 x 1, centred
//   Sphere    diameter 1, centred
//   Capsule   diameter 1, height 2 (hemispheres included) along y, centred
//   Cylinder  diameter 1, height 2 along y, centred, capped
//   Plane     10 x 10 in x and z, facing +y
//   Cone      base diameter 1 at y = -0.5, apex at y = +0.5
// Triangles wind counter-clockwise seen from outside (right-handed), normals point out.
#include <cstdint>
#include <vector>

#include "engine/media/MeshRenderer.h"

namespace Halvex::App {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float r = 1, g = 1, b = 1;  // multiplies the renderer's colour; models paint their parts with it
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // three per triangle
};

MeshData BuildPrimitive(engine::PrimitiveMesh kind);
// The Box, its top face a grid of cells x cells (1 to 128), for ground and water that rise or
// move per vertex.
MeshData BuildSurfaceBox(int cells);

}  // namespace Halvex::App
