#include "game/ai/GirlAI.h"

namespace Halvex::v1::AI {

HALVEX_REGISTER(GirlAI, Characters::Character) {
    t.Field("AiActivate", &GirlAI::AiActivate);
}

}  // namespace Halvex::v1::AI
