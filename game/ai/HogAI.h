#pragma once
#include "engine/media/ParticleSystem.h"
#include "game/ai/BaseAI.h"
#include "game/combat/DamageZone.h"

namespace Halvex::v1::AI {

// The charging hog: charges with a dust trail, strikes, pauses for the counted delay, then
// builds up a glow in Targeting until its clip starts the next charge. Whether its strike
// knocks the hero back is its damage volume's `hog` flag.
class HogAI : public BaseAI {
    HALVEX_TYPE(HogAI)
public:
    static constexpr float kGlowStep = 0.02f;  // per frame of Targeting
    static constexpr float kGlowMax = 2.0f;

    engine::Ref<Conbact::DamageZone> damageZone;  // the strike
    float distance = 0;
    float emi_Value = 0;                   // glow amount, 0..kGlowMax
    engine::Ref<engine::ParticleSystem> ps;  // the dust trail

    void TakeDamage(int damage) override;
    void TargetingState() override;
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
    void ExitTargetingEvent();
    void ExitImpactEvent();
    void ExitDeadDuration();
    void ExitDeadEvent();

protected:
    void Start() override;
    void Update() override;

private:
    void SetDust(bool on);
    void WriteGlow();

    // The dust's emission switch, taken from `ps` at start (the engine exposes it as a record
    // of the particle system, so this points into `ps`).
    engine::ParticleSystem::EmissionModule* em = nullptr;
};

}  // namespace Halvex::v1::AI
