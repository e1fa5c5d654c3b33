#pragma once
// What coins and fruit share when the hero takes them.
#include "engine/core/GameObject.h"
#include "game/combat/SFX.h"

namespace Halvex::v1::Utilities {

// Plays a copy of `sound` (when given) where the pickup lay, then parks the pickup under
// `objectCaches` (when given; see ObjectCaches.h): pickups are kept for reuse, never destroyed.
void FinishPickup(engine::GameObject& pickup, const Conbact::SFX* sound, engine::Transform* objectCaches);

}  // namespace Halvex::v1::Utilities
