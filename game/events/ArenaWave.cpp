#include "game/events/ArenaWave.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(ArenaWave, engine::Behaviour) {}

}  // namespace Halvex::v1::Events
