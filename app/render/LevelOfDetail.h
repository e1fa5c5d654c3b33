#pragma once
// Crowds are drawn coarser where they are small on screen. A model's mesh may come with coarser
// versions of itself (fewer sides on round shapes, small details left out: changes of a few
// centimetres). While the triangles in the camera's view fit a budget, every part is drawn as
// modelled; past it, the parts farthest away on screen, where a metre spans fewest pixels, are
// drawn coarser, as far as needed, and never those near enough for the change to show. A figure's
// parts lie at about one distance, so they change together. The level is chosen per renderer; its
// shadow is drawn at that level or at the one the shadow map's texels per unit call for, whichever
// is coarser.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "app/render/Culling.h"

namespace Halvex::App {

constexpr int kDetailLevels = 3;  // the finest (0) and two coarser ones

// Triangles the camera's view may hold before parts are drawn coarser: several times what a
// story level shows, a fraction of a crowd of a thousand figures.
constexpr int kTriangleBudget = 120000;

// At full strength, level n + 1 is drawn where a world unit spans under kCoarserBelow[n] pixels
// (a figure two units tall is then under twice that tall on screen).
constexpr float kCoarserBelow[kDetailLevels - 1] = {40, 24};

// The level of a part where a unit spans `pixels` at `strength` (0: every part at its finest, to
// 1): level n + 1 below strength × kCoarserBelow[n] pixels.
int DetailLevel(float pixels, float strength);

struct DetailPart {
    float pixels;                              // a unit spans, where it is
    std::array<int, kDetailLevels> triangles;  // of its mesh at each level
};
// The least strength, in steps of 1/16, at which the parts' triangles fit the budget; 1 when
// even that is too many.
float DetailStrength(const std::vector<DetailPart>& parts, int budget);

class DetailView {
public:
    // The camera's view-projection and projection matrices, and the target's height in pixels.
    DetailView(const glm::mat4& viewProjection, const glm::mat4& projection, int height);
    // How many pixels a world unit spans on the target at a sphere's centre; infinitely many for
    // a sphere around or behind the eye.
    float Pixels(const Sphere& world) const;

private:
    glm::vec4 depthRow_;   // the row of the view-projection that gives clip w
    float pixelsPerUnit_;  // at w = 1
    bool orthographic_;
};

}  // namespace Halvex::App
