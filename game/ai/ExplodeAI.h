#pragma once
#include "game/ai/BaseAI.h"
#include "game/combat/DamageZone.h"

namespace Halvex::v1::AI {

// The exploder: runs at its target and blows itself up when close enough. It has no death by
// damage (hits lower its health and bar, nothing more); it ends only through its blast clip,
// and gives neither coins nor experience.
class ExplodeAI : public BaseAI {
    HALVEX_TYPE(ExplodeAI)
public:
    engine::Ref<Conbact::DamageZone> damageZone;  // the blast, inactive until the blast event
    float distance = 0;
    float detectDistance = 0;  // a standalone exploder wakes at this distance or closer
    bool detected = false;     // a standalone exploder has seen its target; stays set

    void HuntState() override;
    void TargetingState() override;

    void ExitDamageEvent();
    void ExitAttackEvent();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Halvex::v1::AI
