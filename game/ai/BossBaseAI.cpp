#include "game/ai/BossBaseAI.h"

#include "game/ai/BaseAI.h"

namespace Halvex::v1::AI {

HALVEX_REGISTER(BossBaseAI, Characters::Character) {
    t.Field("drop", &BossBaseAI::drop);
    t.Field("position", &BossBaseAI::position);
    t.Field("threadHoldHealth", &BossBaseAI::threadHoldHealth);
    t.Field("hit", &BossBaseAI::hit);
    t.Field("spawnedAI", &BossBaseAI::spawnedAI);
    t.Method("RemoveThreadHoldHealth", &BossBaseAI::RemoveThreadHoldHealth);
    t.Method("RemoveEnemyCount", &BossBaseAI::RemoveEnemyCount);
}

}  // namespace Halvex::v1::AI
