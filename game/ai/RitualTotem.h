#pragma once
// A destructible totem of the NatSayar arena. Its poison is on for `enebleTimer` seconds and off
// for as long, alternately, until the cycle finds the totem shielded (`miss`, set by the boss
// during a heal), where it halts. Destroying it makes the registered NatSayar boss one size step
// bigger; the first one destroyed plays the boss's cut-scene.
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "game/characters/Character.h"

namespace Halvex::v1::AI {

class RitualTotem : public Characters::Character {
    HALVEX_TYPE(RitualTotem)
public:
    static constexpr float kFlashTime = 0.1f;  // seconds

    int hitIndex = 0;                           // into PrefabManager::hitEffects
    engine::Vector3 offset;                     // of the hit effect from the totem's position
    engine::Ref<engine::GameObject> toxicZone;  // carries a ToxicZone; active while poisoning
    engine::Ref<engine::ParticleSystem> ps;     // the visible poison cloud
    engine::Ref<engine::GameObject> shield;     // shown while the boss protects the totem
    float enebleTimer = 0;                      // seconds of each on and each off period
    engine::Ref<engine::MeshRenderer> ren;      // its materials flash on hits

    void TakeDamage(int damage) override;
    // True starts a poison cycle (a running one goes on too); false switches the poison off at
    // once without stopping a running cycle.
    void ToggleToxic(bool value);
    void FlashOnImpact();

protected:
    void Start() override;

private:
    engine::Coroutine ShowToxic();
    engine::Coroutine HideToxic();
    engine::Coroutine FlashSequence();
    void SetPoison(bool on);
    void Destroyed();

    engine::WaitForSeconds waitImpactTime{kFlashTime};
    engine::WaitForSeconds waitToxicTime{0};
    bool destroyed = false;  // counted once, however many hits land in its last frame
};

}  // namespace Halvex::v1::AI
