/*
 * Passes one on or off value to the objects of a list of zones, callable by name through its
 * registered method.
 */
#include "game/events/EnableExtensions.h"

HALVEX_REGISTER(EnableExtensions, Extension) {
    t.Field("events", &EnableExtensions::events);
    t.Method("ToggleEvents", &EnableExtensions::ToggleEvents);
}

void EnableExtensions::ToggleEvents(bool value) {
    for (const auto& e : events)
        if (e) e->gameObject()->SetActive(value);
}
