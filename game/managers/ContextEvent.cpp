/*
 * Registers the abstract event type under engine::Behaviour, with no fields or methods.
 */
#include "game/managers/ContextEvent.h"

namespace Halvex::v1::Managers {

HALVEX_REGISTER(ContextEvent, engine::Behaviour) {}

}  // namespace Halvex::v1::Managers
