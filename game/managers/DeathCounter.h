#pragma once
// What an enemy's death counts towards: the wave zone it was spawned by, or the arena. A dying
// enemy reports to the counter the level manager holds for it, without knowing which kind it is.
#include "engine/core/Behaviour.h"

namespace Halvex::v1::AI {
class BaseAI;
}

namespace Halvex::v1::Managers {

class DeathCounter : public engine::Behaviour {
    HALVEX_TYPE(DeathCounter)
public:
    virtual void CountDeath(AI::BaseAI* enemy) = 0;
};

}  // namespace Halvex::v1::Managers
