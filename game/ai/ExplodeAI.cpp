#include "game/ai/ExplodeAI.h"

#include "engine/core/GameObject.h"
#include "game/ai/BossBaseAI.h"
#include "game/managers/GameManager.h"
#include "game/managers/PrefabManager.h"

namespace Halvex::v1::AI {

using Managers::GameManager;
using Managers::PrefabManager;

HALVEX_REGISTER(ExplodeAI, BaseAI) {
    t.Field("damageZone", &ExplodeAI::damageZone);
    t.Field("distance", &ExplodeAI::distance);
    t.Field("detectDistance", &ExplodeAI::detectDistance);
    t.Field("detected", &ExplodeAI::detected);
    t.Method("ExitDamageEvent", &ExplodeAI::ExitDamageEvent);
    t.Method("ExitAttackEvent", &ExplodeAI::ExitAttackEvent);
}

void ExplodeAI::Start() { InitBaseAI(); }

void ExplodeAI::Update() {
    UpdateStates();
    if (AIstate() == State::Targeting) return;  // the blast is under way
    distance = DistanceToTarget();
    if (standalone) {
        if (!detected && distance <= detectDistance) detected = true;
        if (!detected) return;
    }
    SetAIstate(distance <= properties.attackDistance ? State::Targeting : State::Hunt);
}

void ExplodeAI::HuntState() {
    BaseAI::HuntState();
    SetAnimState(1);
}

void ExplodeAI::TargetingState() {
    BaseAI::TargetingState();
    SetAnimState(2);
}

void ExplodeAI::ExitDamageEvent() {
    if (damageZone) damageZone->gameObject()->SetActive(true);
    PrefabManager* pm = PrefabManager::instance.get();
    if (engine::GameObject* vfx = pm ? pm->explodeVFX.get() : nullptr)
        Instantiate(vfx, transform()->position() + properties.bloodVFX_offset, engine::Quaternion::identity());
}

void ExplodeAI::ExitAttackEvent() {
    // A wave-spawned exploder is listed twice: once by its spawner and once at start-up.
    RemoveFromSpawned();
    RemoveFromSpawned();
    Destroy(gameObject());
    GameManager* gm = GameManager::instance.get();
    if (BossBaseAI* boss = gm ? gm->boss.get() : nullptr)
        boss->RemoveEnemyCount();
    else
        NotifyWaveOrArena();
}

}  // namespace Halvex::v1::AI
