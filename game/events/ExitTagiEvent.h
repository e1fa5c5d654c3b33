#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

// The exit of an enterable place; registered while the hero is at it.
class ExitTagiEvent : public engine::Behaviour {
    HALVEX_TYPE(ExitTagiEvent)
};

}  // namespace Halvex::v1::Events
