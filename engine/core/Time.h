#pragma once
// Game time of the current world, in seconds (frames for frameCount). deltaTime is the fixed
// step inside FixedUpdate and the frame time elsewhere.
#include <cstdint>

namespace engine::Time {

float deltaTime();
float fixedDeltaTime();
float time();
double timeAsDouble();
float realtimeSinceStartup();
int64_t frameCount();
int targetFrameRate();
void SetTargetFrameRate(int fps);

}  // namespace engine::Time
