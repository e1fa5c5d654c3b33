#include "game/ai/HogAI.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/media/ShaderProperties.h"

namespace Halvex::v1::AI {

// `em` points into the particle system and is retaken at start, so it is not data.
HALVEX_REGISTER(HogAI, BaseAI) {
    HALVEX_FIELDS(emi_Value, ps, chargeSFX);
    HALVEX_METHODS(ExitTargetingEvent);
}

const BaseAI::EnemyKind& HogAI::Kind() const {
    // The glow build-up ends by its clip. Every hog kill gives experience, wherever the hog
    // came from.
    static const EnemyKind kind =
        EnemyKind::Fighter({{State::Targeting, Clip::Targeting, kHeld}}, {.expOnlyFromWaves = false});
    return kind;
}

void HogAI::Start() {
    BaseAI::Start();
    em = ps ? &ps->emission : nullptr;
}

void HogAI::Decide() {
    if (AttackDelay()) {
        SetAIstate(State::Idle);
        return;
    }
    SetAIstate(distance <= properties.attackDistance ? State::Attack : State::Hunt);
}

void HogAI::SetDust(bool on) {
    if (em && ps) em->enabled = on;
}

void HogAI::WriteGlow() {
    if (cacheMat) cacheMat->SetFloat(engine::ShaderProperty::kHogGlow, emi_Value);
}

void HogAI::OnState(State s) {
    switch (s) {
        case State::Targeting:
            emi_Value = std::clamp(emi_Value + kGlowStep, 0.0f, kGlowMax);
            WriteGlow();
            break;
        case State::Hunt:
            // Flipped every frame on purpose: the trail emits on every other frame of a charge.
            if (em && ps) SetDust(!em->enabled);
            break;
        case State::Attack:
        case State::Dead: SetDust(false); break;
        case State::ReceiveImpact: engine::Debug::LogWarning("Impact hog !"); break;
        case State::Scream: targeting = false; break;
        default: break;
    }
}

void HogAI::ExitAttackEvent() {
    BaseAI::ExitAttackEvent();
    targeting = true;
    emi_Value = 0;
    WriteGlow();
}

void HogAI::ExitTargetingEvent() {
    SetAIstate(State::Hunt);
    targeting = false;
    PlayOnce(chargeSFX);
}

void HogAI::OnDeathEnd() {
    if (em && ps) SetDust(!em->enabled);
}

}  // namespace Halvex::v1::AI
