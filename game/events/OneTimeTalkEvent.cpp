#include "game/events/OneTimeTalkEvent.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(OneTimeTalkEvent, engine::Behaviour) {}

}  // namespace Halvex::v1::Events
