#pragma once
#include "game/ai/BaseAI.h"

namespace Halvex::v1::AI {

// The sword fighter: walks up to its target and strikes with a short-lived damage volume that
// its attack clip switches on. Its clips end spawn, attack, stagger and death by events.
class MeleeAI : public BaseAI {
    HALVEX_TYPE(MeleeAI)

protected:
    const EnemyKind& Kind() const override;
    void Decide() override;
};

}  // namespace Halvex::v1::AI
