#include "game/ai/MeleeAI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/ai/BossBaseAI.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"

namespace Halvex::v1::AI {

using Managers::GameManager;

HALVEX_REGISTER(MeleeAI, BaseAI) {
    t.Field("damageZone", &MeleeAI::damageZone);
    t.Field("distance", &MeleeAI::distance);
    t.Field("detectDistance", &MeleeAI::detectDistance);
    t.Method("ExitSpawnEvent", &MeleeAI::ExitSpawnEvent);
    t.Method("ExitDamageEvent", &MeleeAI::ExitDamageEvent);
    t.Method("ExitAttackEvent", &MeleeAI::ExitAttackEvent);
    t.Method("ExitImpactEvent", &MeleeAI::ExitImpactEvent);
    t.Method("ExitDeadDuration", &MeleeAI::ExitDeadDuration);
    t.Method("ExitDeadEvent", &MeleeAI::ExitDeadEvent);
}

void MeleeAI::Start() { InitBaseAI(); }

void MeleeAI::Update() {
    UpdateStates();
    if (EnterDeadWhenKilled()) return;
    switch (AIstate()) {
        case State::Attack:
        case State::ReceiveImpact:
        case State::Scream:
        case State::Spawn:
        case State::Dead:
            return;  // an animation event ends these
        default:
            break;
    }
    distance = DistanceToTarget();
    if (standalone && distance >= detectDistance) {
        SetAIstate(State::Idle);
        return;
    }
    if (AttackDelay()) {
        SetAIstate(State::Idle);
        return;
    }
    SetAIstate(distance <= properties.attackDistance ? State::Attack : State::Hunt);
}

void MeleeAI::TakeDamage(int damage) { BaseAI::TakeDamage(damage); }

void MeleeAI::IdleState() {
    BaseAI::IdleState();
    SetAnimState(0);
}

void MeleeAI::HuntState() {
    BaseAI::HuntState();
    SetAnimState(1);
}

void MeleeAI::AttackState() {
    BaseAI::AttackState();
    SetAnimState(2);
}

void MeleeAI::ReceiveImpactState() {
    BaseAI::ReceiveImpactState();
    SetAnimState(5);
}

void MeleeAI::ScreamState() { BaseAI::ScreamState(); }

void MeleeAI::SpawnState() {
    LockToTarget();
    SetAnimState(3);
}

void MeleeAI::DeadState() {
    BaseAI::DeadState();
    SetAnimState(4);
}

void MeleeAI::ExitSpawnEvent() { SetAIstate(State::Idle); }

void MeleeAI::ExitDamageEvent() {
    if (damageZone) damageZone->gameObject()->SetActive(true);
}

void MeleeAI::ExitAttackEvent() {
    SetAIstate(State::Idle);
    SetAttackDelay(true);
}

void MeleeAI::ExitImpactEvent() { SetAIstate(State::Idle); }

void MeleeAI::ExitDeadDuration() { isDead = true; }

void MeleeAI::ExitDeadEvent() {
    GameManager* gm = GameManager::instance.get();
    if (BossBaseAI* boss = gm ? gm->boss.get() : nullptr) {
        boss->RemoveEnemyCount();
        auto& list = boss->spawnedAI;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& r) { return r.get() == this; });
        if (it != list.end()) list.erase(it);
    } else {
        SpawnCoins();
        NotifyWaveOrArena();
        // Only wave fighters give experience: arena and standalone kills pay in coins alone.
        if (!arenaBaseAI && !standalone && gm && gm->player) gm->player->CollectExp(properties.expToPlayer);
    }
    Destroy(gameObject());
}

}  // namespace Halvex::v1::AI
