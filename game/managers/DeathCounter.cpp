/*
 * Registers the abstract counter type, exposing no fields or methods.
 */
#include "game/managers/DeathCounter.h"

namespace Halvex::v1::Managers {

HALVEX_REGISTER(DeathCounter, engine::Behaviour) {}

}  // namespace Halvex::v1::Managers
