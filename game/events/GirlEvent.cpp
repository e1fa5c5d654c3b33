#include "game/events/GirlEvent.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(GirlEvent, engine::Behaviour) {}

}  // namespace Halvex::v1::Events
