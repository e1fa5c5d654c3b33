#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

// The boat ride; the level manager keeps the boat the hero boarded.
class BoatEvent : public engine::Behaviour {
    HALVEX_TYPE(BoatEvent)
};

}  // namespace Halvex::v1::Events
