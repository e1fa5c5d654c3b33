#include "game/ai/BossBaseAI.h"

namespace Halvex::v1::AI {

HALVEX_REGISTER(BossBaseAI, Characters::Character) {
    t.Field("drop", &BossBaseAI::drop);
    t.Field("position", &BossBaseAI::position);
    t.Field("threadHoldHealth", &BossBaseAI::threadHoldHealth);
    t.Field("hit", &BossBaseAI::hit);
    t.Method("RemoveThreadHoldHealth", &BossBaseAI::RemoveThreadHoldHealth);
}

}  // namespace Halvex::v1::AI
