#include "game/ai/ExplodeAI.h"

#include "engine/core/GameObject.h"
#include "game/ai/BossBaseAI.h"
#include "game/managers/GameManager.h"
#include "game/managers/PrefabManager.h"

namespace Halvex::v1::AI {

using Managers::GameManager;
using Managers::PrefabManager;

HALVEX_REGISTER(ExplodeAI, BaseAI) { t.Field("detected", &ExplodeAI::detected); }

const BaseAI::EnemyKind& ExplodeAI::Kind() const {
    // Waiting in Spawn it breathes in its controller's default clip; only the blast holds it.
    static const EnemyKind kind(
        {
            {State::Hunt, Clip::Run},
            {State::Targeting, Clip::Attack, kHeld},
        },
        {}, /*diesOfDamage=*/false);
    return kind;
}

void ExplodeAI::Decide() {
    if (standalone) {
        if (!detected && distance <= detectDistance) detected = true;
        if (!detected) return;
    }
    SetAIstate(distance <= properties.attackDistance ? State::Targeting : State::Hunt);
}

void ExplodeAI::ExitDamageEvent() {
    BaseAI::ExitDamageEvent();
    PrefabManager* pm = PrefabManager::instance.get();
    if (engine::GameObject* vfx = pm ? pm->explodeVFX.get() : nullptr)
        Instantiate(vfx, transform()->position() + properties.bloodVFX_offset, engine::Quaternion::identity());
    else if (pm)
        pm->WarnMissing("explodeVFX");
}

void ExplodeAI::ExitAttackEvent() {
    // A wave-spawned exploder is listed twice: once by its spawner and once at start-up.
    RemoveFromSpawned();
    RemoveFromSpawned();
    Destroy(gameObject());
    GameManager* gm = GameManager::instance.get();
    if (AI::BossBaseAI* boss = gm ? gm->boss.get() : nullptr)
        boss->RemoveEnemyCount();
    else
        NotifyWaveOrArena();
}

}  // namespace Halvex::v1::AI
