#pragma once
// A fight's music over the level's own: the fight's source plays at `level` (0..1) and the calm
// source, when there is one, at its own volume times 1 - level, so the two never sound at once at
// full. The calm source's own volume is read into `calmVolume` (negative until then) on the first
// call, so a caller keeps it with its other state.
#include "engine/media/AudioSource.h"

namespace Halvex::v1::Managers {

void BlendMusic(engine::AudioSource* fight, engine::AudioSource* calm, float& calmVolume, float level);

}  // namespace Halvex::v1::Managers
