/*
 * Registers the button's fields and drops clicks that arrive while it is not interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

HALVEX_REGISTER(Button, Selectable) {
    t.Field("onClick", &Button::onClick);
    t.Field("cancel", &Button::cancel);
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine
