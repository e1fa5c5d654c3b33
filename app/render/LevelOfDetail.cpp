#include "app/render/LevelOfDetail.h"

#include <limits>

namespace Halvex::App {

int DetailLevel(float pixels) {
    int level = 0;
    while (level < kDetailLevels - 1 && pixels < kCoarserBelow[level]) ++level;
    return level;
}

DetailView::DetailView(const glm::mat4& viewProjection, const glm::mat4& projection, int height)
    : depthRow_(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3], viewProjection[3][3]),
      pixelsPerUnit_(projection[1][1] * static_cast<float>(height) * 0.5f),
      orthographic_(projection[3][3] == 1.0f) {}

float DetailView::Pixels(const Sphere& world) const {
    float w = 1;
    if (!orthographic_) {
        w = glm::dot(depthRow_, glm::vec4(world.centre, 1));
        if (w <= world.radius) return std::numeric_limits<float>::infinity();
    }
    return 2 * world.radius * pixelsPerUnit_ / w;
}

}  // namespace Halvex::App
