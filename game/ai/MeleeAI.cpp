#include "game/ai/MeleeAI.h"

namespace Halvex::v1::AI {

HALVEX_REGISTER(MeleeAI, BaseAI) {}

const BaseAI::EnemyKind& MeleeAI::Kind() const {
    // Only wave fighters give experience: arena and standalone kills pay in coins alone.
    static const EnemyKind kind = EnemyKind::Fighter({{State::Scream, Clip::None, kHeld}}, {.leavesBossList = true});
    return kind;
}

void MeleeAI::Decide() {
    if ((standalone && distance >= detectDistance) || AttackDelay()) {
        SetAIstate(State::Idle);
        return;
    }
    SetAIstate(distance <= properties.attackDistance ? State::Attack : State::Hunt);
}

}  // namespace Halvex::v1::AI
