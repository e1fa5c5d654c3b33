#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Characters {

// A pushable stone. The hero pulls it by attaching it to himself; its own character mover is
// switched off meanwhile so the two capsules do not push each other.
class StoneOwnl : public engine::Behaviour {
    HALVEX_TYPE(StoneOwnl)
public:
    bool isPushing = false;  // the hero is pulling and moving it (its dragging sound follows this)
};

}  // namespace Halvex::v1::Characters
