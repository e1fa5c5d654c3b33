/*
 * Registers the two flags of a widget the player operates.
 */
#include "engine/ui/Selectable.h"

namespace engine {

HALVEX_REGISTER(Selectable, Component) { HALVEX_FIELDS(interactable, firstFocus); }

}  // namespace engine
