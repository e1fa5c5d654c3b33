/*
 * Registers the two flags shared by the operable widgets as fields.
 */
#include "engine/ui/Selectable.h"

namespace engine {

HALVEX_REGISTER(Selectable, Component) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("firstFocus", &Selectable::firstFocus);
}

}  // namespace engine
