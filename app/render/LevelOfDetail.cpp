/*
 * Turns the pixels a world unit spans into a mesh level. DetailView measures the pixels,
 * DetailStrength tries strengths against a triangle budget through DetailLevel, and calling
 * DetailLevel with the chosen strength reproduces the levels it counted.
 */
#include "app/render/LevelOfDetail.h"

#include <limits>

namespace Halvex::App {

// At 30 pixels, strength 1 gives level 1 (30 < 40 but not < 24); strength 0.5 gives 0, as 30 is
// not < 20.
int DetailLevel(float pixels, float strength) {
    int level = 0;
    while (level < kDetailLevels - 1 && pixels < strength * kCoarserBelow[level]) ++level;
    return level;
}

float DetailStrength(const std::vector<DetailPart>& parts, int budget) {
    constexpr int kSteps = 16;
    auto fits = [&](int step) {
        long total = 0;
        for (const DetailPart& p : parts)
            total += p.triangles[static_cast<size_t>(DetailLevel(p.pixels, static_cast<float>(step) / kSteps))];
        return total <= budget;
    };
    // Fewer triangles the stronger: the least step that fits, by halving.
    int lo = 0, hi = kSteps;
    if (fits(lo)) return 0;
    // lo never fits; hi fits or is the untested 16, returned even when that is still too many.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (fits(mid) ? hi : lo) = mid;
    }
    return static_cast<float>(hi) / kSteps;
}

DetailView::DetailView(const glm::mat4& viewProjection, const glm::mat4& projection, int height)
    : depthRow_(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3], viewProjection[3][3]),
      pixelsPerUnit_(projection[1][1] * static_cast<float>(height) * 0.5f),
      orthographic_(projection[3][3] == 1.0f) {}

float DetailView::Pixels(const Sphere& world) const {
    float w = 1;
    if (!orthographic_) {
        w = glm::dot(depthRow_, glm::vec4(world.centre, 1));
        // Infinity is below no threshold, so such a part stays at level 0.
        if (w <= world.radius) return std::numeric_limits<float>::infinity();
    }
    return pixelsPerUnit_ / w;
}

}  // namespace Halvex::App
