#include "game/ai/RangeAI.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/ai/BossBaseAI.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/PrefabManager.h"

namespace Halvex::v1::AI {

using Managers::GameManager;
using Managers::PrefabManager;

HALVEX_REGISTER(RangeAI, BaseAI) {
    t.Field("cacheArrow", &RangeAI::cacheArrow);
    t.Field("arrowSpawnPoint", &RangeAI::arrowSpawnPoint);
    t.Field("detectDistance", &RangeAI::detectDistance);
    t.Field("distance", &RangeAI::distance);
    t.Method("ExitSpawnEvent", &RangeAI::ExitSpawnEvent);
    t.Method("ExitHoldEvent", &RangeAI::ExitHoldEvent);
    t.Method("ExitDamageEvent", &RangeAI::ExitDamageEvent);
    t.Method("ExitAttackEvent", &RangeAI::ExitAttackEvent);
    t.Method("ExitImpactEvent", &RangeAI::ExitImpactEvent);
    t.Method("ExitDeadDuration", &RangeAI::ExitDeadDuration);
    t.Method("ExitDeadEvent", &RangeAI::ExitDeadEvent);
}

void RangeAI::Start() {
    InitBaseAI();
    properties.attackDistance += static_cast<float>(engine::Random::Range(0, kRangeSpread));
}

void RangeAI::Update() {
    UpdateStates();
    if (cacheArrow && arrowSpawnPoint) cacheArrow->transform()->SetRotation(arrowSpawnPoint->rotation());
    if (EnterDeadWhenKilled()) return;
    switch (AIstate()) {
        case State::Attack:
        case State::ReceiveImpact:
        case State::Scream:
        case State::Spawn:
        case State::Dead:
        case State::Goleft:
        case State::GoRight:
            return;  // an animation event or the strafe's end leaves these
        default:
            break;
    }
    distance = DistanceToTarget();
    if (standalone && distance >= detectDistance) {
        SetAIstate(State::Idle);
        return;
    }
    if (distance <= properties.attackDistance)
        SetAIstate(AttackDelay() ? State::Idle : State::Attack);
    else
        SetAIstate(standing || AttackDelay() ? State::Idle : State::Hunt);
}

void RangeAI::TakeDamage(int damage) { BaseAI::TakeDamage(damage); }

void RangeAI::IdleState() {
    BaseAI::IdleState();
    SetAnimState(0);
}

void RangeAI::HuntState() {
    BaseAI::HuntState();
    SetAnimState(1);
}

void RangeAI::AttackState() {
    BaseAI::AttackState();
    SetAnimState(2);
}

void RangeAI::ReceiveImpactState() {
    BaseAI::ReceiveImpactState();
    SetAnimState(5);
    DropArrow();
}

void RangeAI::ScreamState() { BaseAI::ScreamState(); }

void RangeAI::SpawnState() {
    LockToTarget();
    SetAnimState(3);
}

void RangeAI::GoLeftState() {
    BaseAI::GoLeftState();
    SetAnimState(6);
}

void RangeAI::GoRightState() {
    BaseAI::GoRightState();
    SetAnimState(7);
}

void RangeAI::DeadState() {
    BaseAI::DeadState();
    SetAnimState(4);
}

void RangeAI::DropArrow() {
    if (cacheArrow) Destroy(cacheArrow->gameObject());
    cacheArrow = nullptr;
}

void RangeAI::ExitSpawnEvent() { SetAIstate(State::Idle); }

void RangeAI::ExitHoldEvent() {
    PrefabManager* pm = PrefabManager::instance.get();
    if (!pm || pm->arrows.empty() || !pm->arrows.front() || !arrowSpawnPoint) return;
    // A second draw without a release replaces the held arrow rather than leaving it in the air.
    DropArrow();
    engine::GameObject* copy =
        Instantiate(pm->arrows.front().get(), arrowSpawnPoint->position(), transform()->rotation());
    cacheArrow = copy->GetComponent<Conbact::Arrow>();
    if (!cacheArrow) return;
    if (cacheArrow->dz) cacheArrow->dz->owner = this;
    cacheArrow->released = false;
}

void RangeAI::ExitDamageEvent() {
    if (!cacheArrow) return;
    cacheArrow->released = true;
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->player)
        cacheArrow->transform()->LookAt(gm->player->transform()->position() + engine::Vector3{0, kAimHeight, 0});
    cacheArrow = nullptr;
}

void RangeAI::ExitAttackEvent() {
    SetAIstate(State::Idle);
    SetAttackDelay(true);
    SetLocationID(engine::Random::Range(0, 3));
    if (standing) return;
    if (LocationID() == 2) {
        SetAttackDelay(false);
        SetAIstate(State::GoRight);
        StartExitSlide();
    } else if (LocationID() == 1) {
        SetAttackDelay(false);
        SetAIstate(State::Goleft);
        StartExitSlide();
    }
    engine::Debug::Log(std::to_string(LocationID()));
}

void RangeAI::ExitImpactEvent() { SetAIstate(State::Idle); }

void RangeAI::ExitDeadDuration() { isDead = true; }

void RangeAI::ExitDeadEvent() {
    GameManager* gm = GameManager::instance.get();
    if (BossBaseAI* boss = gm ? gm->boss.get() : nullptr) {
        boss->RemoveEnemyCount();
    } else {
        if (!standing) SpawnCoins();
        NotifyWaveOrArena();
        if (!arenaBaseAI && !standalone && gm && gm->player) gm->player->CollectExp(properties.expToPlayer);
    }
    Destroy(gameObject());
    DropArrow();
}

}  // namespace Halvex::v1::AI
