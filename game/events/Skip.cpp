/*
 * Switches the video object off on request and does nothing without one.
 */
#include "game/events/Skip.h"

HALVEX_REGISTER(Skip, engine::Behaviour) {
    HALVEX_FIELDS(video);
    HALVEX_METHODS(SkipIt);
}

void Skip::SkipIt() {
    if (video) video->SetActive(false);
}
