#pragma once
// Copies that are done (an arrow that struck or flew out, a coin or a fruit taken) are parked
// inactive under the scene's "ObjectCaches". A later copy of the same template takes a parked one
// out again instead of making another, so a long fight holds a flat number of objects. A parked
// copy is one of the template's when it is named after it ("Coin(Clone)") and has its kinds of
// component, in order; the behaviours that are parked start each activation afresh (OnEnable),
// as a new copy would.
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"

namespace Halvex::v1::Utilities {

// Deactivates `copy` and parks it under `objectCaches` (when given).
void Park(engine::GameObject& copy, engine::Transform* objectCaches);

// An active copy of `original` at `position` and `rotation`, a root of the scene: a parked one
// taken out of the scene's "ObjectCaches" when there is one, else a new copy.
engine::GameObject* TakeOut(const engine::GameObject& original, engine::Vector3 position,
                            engine::Quaternion rotation);

}  // namespace Halvex::v1::Utilities
