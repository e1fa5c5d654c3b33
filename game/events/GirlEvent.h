#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

// The companion's escort challenge.
class GirlEvent : public engine::Behaviour {
    HALVEX_TYPE(GirlEvent)
};

}  // namespace Halvex::v1::Events
