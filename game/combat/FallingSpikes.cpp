/*
 * Chains two coroutines: Wait holds the warning, then DoDamage pulses the volume and finally
 * destroys the object.
 */
#include "game/combat/FallingSpikes.h"

#include "engine/core/GameObject.h"
#include "game/combat/DamageZone.h"

namespace Halvex::v1::Conbact {

HALVEX_REGISTER(FallingSpikes, engine::Behaviour) { HALVEX_FIELDS(maxSpikeCount, dz, counter, spikeCount); }

void FallingSpikes::Start() {
    waitDamage = engine::WaitForSeconds(kPulseTime);
    waitInit = engine::WaitForSeconds(kWarningTime);
    StartCoroutine(Wait());
}

engine::Coroutine FallingSpikes::Wait() {
    co_await waitInit;
    StartCoroutine(DoDamage());
}

engine::Coroutine FallingSpikes::DoDamage() {
    for (;;) {
        co_await waitDamage;
        // Tested after the wait, so the last pulse gets its 0.2 s too: with 3, pulses at about
        // 2.2, 2.4 and 2.6 s, removal at 2.8.
        if (spikeCount >= maxSpikeCount) break;
        spikeCount += 1;
        if (dz) dz->gameObject()->SetActive(true);
    }
    Destroy(gameObject());
}

}  // namespace Halvex::v1::Conbact
