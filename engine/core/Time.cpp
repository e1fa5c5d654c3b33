/*
 * Reads and sets timing values of the current world, so one must exist before any call.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine::Time {

float deltaTime() { return static_cast<float>(World::current()->deltaTime()); }
float fixedDeltaTime() { return static_cast<float>(World::current()->fixedDeltaTime()); }
float time() { return static_cast<float>(World::current()->time()); }
// Not narrowed to float, whose neighbouring values are already 1/64 second apart once time passes
// 131072 seconds.
double timeAsDouble() { return World::current()->time(); }
float realtimeSinceStartup() { return static_cast<float>(World::current()->realtimeSinceStartup()); }
int64_t frameCount() { return World::current()->frameCount(); }
int targetFrameRate() { return World::current()->targetFrameRate; }
void SetTargetFrameRate(int fps) { World::current()->targetFrameRate = fps; }

}  // namespace engine::Time
