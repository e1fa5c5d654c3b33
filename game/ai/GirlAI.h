#pragma once
#include "game/characters/Character.h"

namespace Halvex::v1::AI {

// The escorted companion; the level manager keeps her while she is alive.
class GirlAI : public Characters::Character {
    HALVEX_TYPE(GirlAI)
public:
    bool AiActivate = false;  // the escort has begun; enemies may then choose her as target
};

}  // namespace Halvex::v1::AI
