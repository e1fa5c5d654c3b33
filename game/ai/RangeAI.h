#pragma once
#include "game/ai/BaseAI.h"
#include "game/combat/Arrow.h"

namespace Halvex::v1::AI {

// The archer: keeps its distance, nocks an arrow that turns with `arrowSpawnPoint`, looses it
// at the player and may strafe sideways for 3 s after each shot. A hit that staggers it during
// the draw destroys the nocked arrow.
class RangeAI : public BaseAI {
    HALVEX_TYPE(RangeAI)
public:
    static constexpr float kAimHeight = 2.0f;  // arrows aim this far above the player's position
    static constexpr int kRangeSpread = 10;    // start-up adds a whole 0..9 to attackDistance

    engine::Ref<engine::Transform> arrowSpawnPoint;

    void ExitHoldEvent();
    void ExitDamageEvent() override;  // looses the nocked arrow
    void ExitAttackEvent() override;  // and, unless standing, one time in three a strafe each way

    Conbact::Arrow* CacheArrow() const { return cacheArrow.get(); }

protected:
    void Start() override;
    const EnemyKind& Kind() const override;
    void OnState(State s) override;
    void Decide() override;
    void OnDeathEnd() override;

private:
    void DropArrow();

    engine::Ref<Conbact::Arrow> cacheArrow;  // nocked, not yet released
};

}  // namespace Halvex::v1::AI
