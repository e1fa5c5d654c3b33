#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

// The challenge arena's wave spawner.
class ArenaWave : public engine::Behaviour {
    HALVEX_TYPE(ArenaWave)
public:
    // An arena enemy has finished; the arena logic decides what follows.
    void CheckNextWave() {}
};

}  // namespace Halvex::v1::Events
