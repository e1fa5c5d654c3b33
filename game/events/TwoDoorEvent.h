#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

// A two-leaf door; registered with the level manager while the hero is at it.
class TwoDoorEvent : public engine::Behaviour {
    HALVEX_TYPE(TwoDoorEvent)
};

}  // namespace Halvex::v1::Events
