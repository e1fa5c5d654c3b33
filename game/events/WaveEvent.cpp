#include "game/events/WaveEvent.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(WaveEvent, engine::Behaviour) {}

}  // namespace Halvex::v1::Events
