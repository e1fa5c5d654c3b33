/*
 * Passes one value to the objects of all listed zones; their own `toggleState` plays no part.
 */
#include "game/events/EnableExtensions.h"

HALVEX_REGISTER(EnableExtensions, Extension) {
    HALVEX_FIELDS(events);
    HALVEX_METHODS(ToggleEvents);
}

void EnableExtensions::ToggleEvents(bool value) {
    for (const auto& e : events)
        if (e) e->gameObject()->SetActive(value);
}
