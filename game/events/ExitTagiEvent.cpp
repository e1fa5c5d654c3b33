#include "game/events/ExitTagiEvent.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(ExitTagiEvent, engine::Behaviour) {}

}  // namespace Halvex::v1::Events
