#pragma once
// The camera keeps its place behind the hero whatever stands in between, so what stands there
// fades to see-through while it blocks the sight line and back once it is clear: a wall or rock
// never hides the hero and the fight around him. The sight line runs from the eye to the front of
// the hero's body (his middle, less his half-width towards the eye), thickened to about his width,
// so the wall he stands against is not in the way.
#include <glm/glm.hpp>
#include <unordered_map>

namespace Halvex::App {

// How much of a blocking thing still shows, and how long it takes to fade that far (or back).
constexpr float kSeeThroughAlpha = 0.3f;
constexpr float kSeeThroughSeconds = 0.2f;

struct Sightline {
    glm::vec3 eye{0};
    glm::vec3 target{0};  // the middle of what must stay in sight
    float radius = 0;     // its half-width, world units
};

// Whether the box lo..hi of a mesh, placed by `world`, crosses the sight line. The thickening is
// measured along the box's own axes (so a scaled box grows by the same world distance on each
// side), and a box the target lies in counts: the hero standing in a bush is hidden by it.
bool Blocks(const Sightline& sight, const glm::mat4& world, glm::vec3 lo, glm::vec3 hi);

// The fade of each thing that blocked the view recently, keyed by its renderer.
class SeeThrough {
public:
    // The share of its colour's alpha the thing keeps this frame, `dt` seconds after the last:
    // down towards kSeeThroughAlpha while it blocks, back up to 1 when it does not.
    float Fade(const void* key, bool blocking, float dt);
    // Forgets what was not asked about since the last call: a thing left out of the view, or
    // destroyed, starts again whole.
    void EndFrame();

private:
    struct State {
        float alpha = 1;
        bool seen = false;
    };
    std::unordered_map<const void*, State> fades_;
};

}  // namespace Halvex::App
