#pragma once
#include "game/ai/BaseAI.h"
#include "game/combat/DamageZone.h"

namespace Halvex::v1::AI {

// The sword fighter: walks up to its target and strikes with a short-lived damage volume that
// its attack clip switches on. Its clips end spawn, attack, stagger and death by events.
class MeleeAI : public BaseAI {
    HALVEX_TYPE(MeleeAI)
public:
    engine::Ref<Conbact::DamageZone> damageZone;  // inactive until the strike event
    float distance = 0;        // last measured distance to the target
    float detectDistance = 0;  // a standalone fighter wakes strictly closer than this

    void TakeDamage(int damage) override;
    void IdleState() override;
    void HuntState() override;
    void AttackState() override;
    void ReceiveImpactState() override;
    void ScreamState() override;
    void SpawnState() override;
    void DeadState() override;

    void ExitSpawnEvent();
    void ExitDamageEvent();
    void ExitAttackEvent();
    void ExitImpactEvent();
    void ExitDeadDuration();
    void ExitDeadEvent();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Halvex::v1::AI
