#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

// An enterable place; registered with the level manager while the hero is at its entrance.
class TagiEvent : public engine::Behaviour {
    HALVEX_TYPE(TagiEvent)
};

}  // namespace Halvex::v1::Events
