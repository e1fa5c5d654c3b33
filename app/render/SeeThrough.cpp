/*
 * Tests whether a mesh's box stands on the sight line and eases that yes or no into an alpha over
 * time. Blocks keeps no state, while Fade keeps a running alpha per key. In each frame the Fade
 * calls come first, then one EndFrame: a second EndFrame with no Fade between would drop every
 * fade.
 */
#include "app/render/SeeThrough.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Halvex::App {

bool Blocks(const Sightline& sight, const glm::mat4& world, glm::vec3 lo, glm::vec3 hi) {
    const float det = glm::determinant(glm::mat3(world));
    if (std::abs(det) < 1e-12f) return false;  // flattened to nothing: covers nothing
    const glm::mat4 toLocal = glm::inverse(world);
    const glm::vec3 towardsEye = sight.eye - sight.target;
    const float length = glm::length(towardsEye);
    // With the eye 10 units off and a radius of 0.5, the segment stops 0.05 of the way from target
    // to eye. An eye within the radius uses the target itself, which also avoids dividing by zero.
    const glm::vec3 front =
        length > sight.radius ? sight.target + towardsEye * (sight.radius / length) : sight.target;
    const glm::vec3 a(toLocal * glm::vec4(sight.eye, 1)), b(toLocal * glm::vec4(front, 1));
    // The thickening in local units along each axis: the world radius over that axis's scale.
    for (int axis = 0; axis < 3; ++axis) {
        const float scale = glm::length(glm::vec3(world[axis]));
        // A radius of 0.5 on an axis scaled by 2 grows the local box by 0.25, which is 0.5 in the
        // world.
        const float grow = sight.radius / std::max(scale, 1e-6f);
        lo[axis] -= grow;
        hi[axis] += grow;
    }
    // The segment a..b against the grown box, slab by slab.
    float enter = 0, leave = 1;
    const glm::vec3 d = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this slab, the division below would blow up; the segment is either between
        // the planes all along or never.
        if (std::abs(d[axis]) < 1e-9f) {
            if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - a[axis]) / d[axis], t1 = (hi[axis] - a[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

float SeeThrough::Fade(const void* key, bool blocking, float dt) {
    auto it = fades_.find(key);
    if (it == fades_.end()) {
        // Things that never blocked get no entry, so the map stays small.
        if (!blocking) return 1;
        it = fades_.emplace(key, State{}).first;
    }
    State& s = it->second;
    // A frame of 0.016 s moves alpha by 0.016 * 0.7 / 0.2 = 0.056; a negative dt counts as 0.
    const float step = std::max(dt, 0.0f) * (1 - kSeeThroughAlpha) / kSeeThroughSeconds;
    s.alpha = blocking ? std::max(kSeeThroughAlpha, s.alpha - step) : std::min(1.0f, s.alpha + step);
    s.seen = true;
    // Copied out first, as the erase below leaves s dangling.
    const float alpha = s.alpha;
    if (!blocking && alpha >= 1) fades_.erase(it);
    return alpha;
}

void SeeThrough::EndFrame() {
    std::erase_if(fades_, [](const auto& entry) { return !entry.second.seen; });
    for (auto& [key, state] : fades_) state.seen = false;
}

}  // namespace Halvex::App
