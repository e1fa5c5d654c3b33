#pragma once
#include "engine/media/ParticleSystem.h"
#include "game/ai/BaseAI.h"

namespace Halvex::v1::AI {

// The charging hog: charges with a dust trail, strikes, pauses for the counted delay, then
// builds up a glow in Targeting until its clip starts the next charge. Whether its strike
// knocks the hero back is its damage volume's `hog` flag. Hits do no harm while it spawns.
class HogAI : public BaseAI {
    HALVEX_TYPE(HogAI)
public:
    static constexpr float kGlowStep = 0.02f;  // per frame of Targeting
    static constexpr float kGlowMax = 2.0f;

    float emi_Value = 0;                     // glow amount, 0..kGlowMax
    engine::Ref<engine::ParticleSystem> ps;  // the dust trail
    std::shared_ptr<engine::AudioClip> chargeSFX;  // as a charge starts

    void ExitAttackEvent() override;  // and the glow build-up after the pause
    void ExitTargetingEvent();

protected:
    void Start() override;
    const EnemyKind& Kind() const override;
    void OnState(State s) override;
    void Decide() override;
    void OnDeathEnd() override;

private:
    void SetDust(bool on);
    void WriteGlow();

    // The dust's emission switch, taken from `ps` at start (the engine exposes it as a record
    // of the particle system, so this points into `ps`).
    engine::ParticleSystem::EmissionModule* em = nullptr;
};

}  // namespace Halvex::v1::AI
