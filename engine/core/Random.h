#pragma once
// One seedable generator for the whole game (xoshiro128**), so runs repeat for a given seed.
namespace engine {
struct Vector2;
struct Vector3;
}  // namespace engine

namespace engine::Random {

void InitState(unsigned int seed);
// Integer in [min, max); min when max <= min.
int Range(int min, int max);
// Real in [min, max] (both ends reachable).
float Range(float min, float max);
// Real in [0, 1].
float value();
Vector3 insideUnitSphere();
Vector2 insideUnitCircle();
Vector3 onUnitSphere();

}  // namespace engine::Random
