/*
 * Draws the object's number as it wakes, so a value set before then is overwritten.
 */
#include "game/events/EventActivator.h"

#include "engine/core/Random.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(EventActivator, engine::Behaviour) { t.Field("ID", &EventActivator::ID); }

void EventActivator::Awake() { ID = engine::Random::Range(0, kIdLimit); }

}  // namespace Halvex::v1::Events
