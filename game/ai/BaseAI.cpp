#include "game/ai/BaseAI.h"

namespace Halvex::v1::AI {

HALVEX_REGISTER(BaseAI, Characters::Character) {
    t.Field("state", &BaseAI::state);
}

}  // namespace Halvex::v1::AI
