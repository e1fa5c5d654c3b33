#pragma once
// A switch for a group of zones, for scene animations and controls.
#include <vector>

#include "game/events/Extension.h"

class EnableExtensions : public Extension {
    HALVEX_TYPE(EnableExtensions)
public:
    std::vector<engine::Ref<Extension>> events;

    // Sets the object of every listed zone active or inactive; empty entries are skipped.
    void ToggleEvents(bool value);
};
