#include "game/ai/HogAI.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/ai/BossBaseAI.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"

namespace Halvex::v1::AI {

using Managers::GameManager;

namespace {
const char* const kGlowProperty = "Vector1_CE0EF3E0";
}

// `em` points into the particle system and is retaken at start, so it is not data.
HALVEX_REGISTER(HogAI, BaseAI) {
    t.Field("damageZone", &HogAI::damageZone);
    t.Field("distance", &HogAI::distance);
    t.Field("emi_Value", &HogAI::emi_Value);
    t.Field("ps", &HogAI::ps);
    t.Method("ExitSpawnEvent", &HogAI::ExitSpawnEvent);
    t.Method("ExitDamageEvent", &HogAI::ExitDamageEvent);
    t.Method("ExitAttackEvent", &HogAI::ExitAttackEvent);
    t.Method("ExitTargetingEvent", &HogAI::ExitTargetingEvent);
    t.Method("ExitImpactEvent", &HogAI::ExitImpactEvent);
    t.Method("ExitDeadDuration", &HogAI::ExitDeadDuration);
    t.Method("ExitDeadEvent", &HogAI::ExitDeadEvent);
}

void HogAI::Start() {
    InitBaseAI();
    em = ps ? &ps->emission : nullptr;
}

void HogAI::Update() {
    UpdateStates();
    if (EnterDeadWhenKilled()) return;
    switch (AIstate()) {
        case State::Attack:
        case State::ReceiveImpact:
        case State::Spawn:
        case State::Dead:
        case State::Targeting:
            return;
        default:
            break;
    }
    distance = DistanceToTarget();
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
    if (cacheMat) cacheMat->SetFloat(kGlowProperty, emi_Value);
}

void HogAI::TakeDamage(int damage) { BaseAI::TakeDamage(damage); }

void HogAI::TargetingState() {
    BaseAI::TargetingState();
    SetAnimState(10);
    emi_Value = std::clamp(emi_Value + kGlowStep, 0.0f, kGlowMax);
    WriteGlow();
}

void HogAI::IdleState() {
    BaseAI::IdleState();
    SetAnimState(0);
}

void HogAI::HuntState() {
    BaseAI::HuntState();
    SetAnimState(1);
    // Flipped every frame on purpose: the trail emits on every other frame of a charge.
    if (em && ps) SetDust(!em->enabled);
}

void HogAI::AttackState() {
    BaseAI::AttackState();
    SetAnimState(2);
    SetDust(false);
}

void HogAI::ReceiveImpactState() {
    BaseAI::ReceiveImpactState();
    SetAnimState(5);
    engine::Debug::LogWarning("Impact hog !");
}

void HogAI::ScreamState() {
    BaseAI::ScreamState();
    targeting = false;
}

void HogAI::SpawnState() {
    LockToTarget();
    SetAnimState(3);
}

void HogAI::DeadState() {
    BaseAI::DeadState();
    SetAnimState(4);
    SetDust(false);
}

void HogAI::ExitSpawnEvent() {
    SetAIstate(State::Idle);
    miss = false;
}

void HogAI::ExitDamageEvent() {
    if (damageZone) damageZone->gameObject()->SetActive(true);
}

void HogAI::ExitAttackEvent() {
    SetAIstate(State::Idle);
    SetAttackDelay(true);
    targeting = true;
    emi_Value = 0;
    WriteGlow();
}

void HogAI::ExitTargetingEvent() {
    SetAIstate(State::Hunt);
    targeting = false;
}

void HogAI::ExitImpactEvent() {
    SetAIstate(State::Idle);
    targeting = false;
}

void HogAI::ExitDeadDuration() { isDead = true; }

void HogAI::ExitDeadEvent() {
    GameManager* gm = GameManager::instance.get();
    if (BossBaseAI* boss = gm ? gm->boss.get() : nullptr) {
        boss->RemoveEnemyCount();
    } else {
        SpawnCoins();
        if (gm && gm->player) gm->player->CollectExp(properties.expToPlayer);
        NotifyWaveOrArena();
    }
    if (em && ps) SetDust(!em->enabled);
    Destroy(gameObject());
}

}  // namespace Halvex::v1::AI
