#pragma once
#include "game/ai/BaseAI.h"

namespace Halvex::v1::AI {

// The exploder: runs at its target and blows itself up when close enough. It has no death by
// damage (hits lower its health and bar, nothing more); it ends only through its blast clip,
// and gives neither coins nor experience.
class ExplodeAI : public BaseAI {
    HALVEX_TYPE(ExplodeAI)
public:
    bool detected = false;  // a standalone exploder has seen its target; stays set

    void ExitDamageEvent() override;  // the blast: its volume and effect
    void ExitAttackEvent() override;  // the blast is over: the exploder is gone

protected:
    const EnemyKind& Kind() const override;
    void Decide() override;
};

}  // namespace Halvex::v1::AI
