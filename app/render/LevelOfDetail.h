#pragma once
// Models are drawn coarser as they shrink on screen. A model's mesh may come with coarser
// versions of itself (fewer sides on round shapes, small details left out); which one is drawn
// follows from how many pixels the finest mesh's bounding sphere spans on the target, so a part
// near the camera is drawn exactly as modelled and one a few dozen pixels across with a fraction
// of its triangles. The level is chosen per renderer, for every pass alike (its shadow too).
#include <glm/glm.hpp>

#include "app/render/Culling.h"

namespace Halvex::App {

constexpr int kDetailLevels = 3;  // the finest (0) and two coarser ones

// The level a part is drawn at when its bounding sphere spans `pixels` across: level n + 1 once
// it is under kCoarserBelow[n] pixels.
constexpr float kCoarserBelow[kDetailLevels - 1] = {64, 32};
int DetailLevel(float pixels);

class DetailView {
public:
    // The camera's view-projection and projection matrices, and the target's height in pixels.
    DetailView(const glm::mat4& viewProjection, const glm::mat4& projection, int height);
    // How many pixels a sphere (in world units) spans on the target; a sphere around or behind
    // the eye spans the whole view and more.
    float Pixels(const Sphere& world) const;
    int Level(const Sphere& world) const { return DetailLevel(Pixels(world)); }

private:
    glm::vec4 depthRow_;   // the row of the view-projection that gives clip w
    float pixelsPerUnit_;  // at w = 1
    bool orthographic_;
};

}  // namespace Halvex::App
