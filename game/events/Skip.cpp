/*
 * Switches the referenced object off, or does nothing when none is set.
 */
#include "game/events/Skip.h"

HALVEX_REGISTER(Skip, engine::Behaviour) {
    t.Field("video", &Skip::video);
    t.Method("SkipIt", &Skip::SkipIt);
}

void Skip::SkipIt() {
    if (video) video->SetActive(false);
}
