#include "game/events/BoatEvent.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(BoatEvent, engine::Behaviour) {}

}  // namespace Halvex::v1::Events
