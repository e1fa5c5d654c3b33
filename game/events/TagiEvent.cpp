#include "game/events/TagiEvent.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(TagiEvent, engine::Behaviour) {}

}  // namespace Halvex::v1::Events
