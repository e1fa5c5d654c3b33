#include "game/events/TwoDoorEvent.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(TwoDoorEvent, engine::Behaviour) {}

}  // namespace Halvex::v1::Events
