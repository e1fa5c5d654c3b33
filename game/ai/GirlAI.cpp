#include "game/ai/GirlAI.h"

namespace Halvex::v1::AI {

HALVEX_REGISTER(GirlAI, Characters::Character) {}

}  // namespace Halvex::v1::AI
