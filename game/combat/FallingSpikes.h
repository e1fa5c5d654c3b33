#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"

namespace Halvex::v1::Conbact {

class DamageZone;

// Spikes dropped on the hero's position: 2 s of warning, then `maxSpikeCount` pulses of the
// damage volume 0.2 s apart (the first 2.2 s after the spikes appear), then the spikes are gone.
// Whoever drops them makes itself the volume's owner, whose damage each pulse deals.
class FallingSpikes : public engine::Behaviour {
    HALVEX_TYPE(FallingSpikes)
public:
    static constexpr float kWarningTime = 2.0f;  // seconds before the first wait for a pulse
    static constexpr float kPulseTime = 0.2f;    // seconds between pulses

    int maxSpikeCount = 0;
    engine::Ref<DamageZone> dz;
    int counter = 0;
    int spikeCount = 0;  // pulses so far

protected:
    void Start() override;

private:
    engine::Coroutine Wait();
    engine::Coroutine DoDamage();

    engine::WaitForSeconds waitDamage{kPulseTime};
    engine::WaitForSeconds waitInit{kWarningTime};
};

}  // namespace Halvex::v1::Conbact
