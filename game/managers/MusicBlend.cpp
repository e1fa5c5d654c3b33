/*
 * Cross-fades two sound sources from a single level, keeping the calm one's own volume in the
 * caller's variable.
 */
#include "game/managers/MusicBlend.h"

namespace Halvex::v1::Managers {

void BlendMusic(engine::AudioSource* fight, engine::AudioSource* calm, float& calmVolume, float level) {
    if (fight) fight->volume = level;
    if (!calm) return;
    // Taken once, because later readings would return the already lowered volume and shrink it
    // further.
    if (calmVolume < 0) calmVolume = calm->volume;
    // With an own volume of 0.8 and a level of 0.25 the calm source plays at 0.6.
    calm->volume = calmVolume * (1 - level);
}

}  // namespace Halvex::v1::Managers
