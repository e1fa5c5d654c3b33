#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::AI {
class BaseAI;
}

namespace Halvex::v1::Events {

// An enemy wave zone; the level manager keeps the running one.
class WaveEvent : public engine::Behaviour {
    HALVEX_TYPE(WaveEvent)
public:
    // A wave enemy of this zone has finished; the wave logic decides what follows.
    void CheckNextWave(AI::BaseAI*) {}
};

}  // namespace Halvex::v1::Events
