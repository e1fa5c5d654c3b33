#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

// An enemy wave zone; the level manager keeps the running one.
class WaveEvent : public engine::Behaviour {
    HALVEX_TYPE(WaveEvent)
};

}  // namespace Halvex::v1::Events
