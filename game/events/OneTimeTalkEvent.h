#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

// A talk shown once; the level manager keeps the one being shown.
class OneTimeTalkEvent : public engine::Behaviour {
    HALVEX_TYPE(OneTimeTalkEvent)
};

}  // namespace Halvex::v1::Events
