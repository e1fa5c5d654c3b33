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
    float detectDistance = 0;  // a standalone archer wakes strictly closer than this
    float distance = 0;        // last measured distance to the target

    void TakeDamage(int damage) override;
    void IdleState() override;
    void HuntState() override;
    void AttackState() override;
    void ReceiveImpactState() override;
    void ScreamState() override;
    void SpawnState() override;
    void GoLeftState() override;
    void GoRightState() override;
    void DeadState() override;

    void ExitSpawnEvent();
    void ExitHoldEvent();
    void ExitDamageEvent();
    void ExitAttackEvent();
    void ExitImpactEvent();
    void ExitDeadDuration();
    void ExitDeadEvent();

    Conbact::Arrow* CacheArrow() const { return cacheArrow.get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void DropArrow();

    engine::Ref<Conbact::Arrow> cacheArrow;  // nocked, not yet released
};

}  // namespace Halvex::v1::AI
