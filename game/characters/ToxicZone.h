#pragma once
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/characters/Character.h"

namespace Halvex::v1::Conbact {
class DamageZone;
}

namespace Halvex::v1::Characters {

// A poisonous area: while its object is active it switches its damage volume on every `delay`
// seconds, the first time `delay` seconds after each activation. Deactivating the object stops
// the pulses and the pulse that is on; it needs nothing else, so it works with or without a totem.
class ToxicZone : public Character {
    HALVEX_TYPE(ToxicZone)
public:
    engine::Ref<Conbact::DamageZone> dz;
    float delay = 0;  // seconds between two pulses

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Coroutine Pulse();
};

}  // namespace Halvex::v1::Characters
