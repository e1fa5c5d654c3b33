#pragma once
// A fire-breathing statue. From the scene's start it is quiet for `duration` seconds and then
// burns for twice as long, for ever: while it burns its fire effect emits and its fire volume
// is on. The statue is a character so that it can own that volume (its damage is the burn's);
// the volume stays on through a burn only with `doNotDisable`.
#include "engine/core/Coroutine.h"
#include "engine/media/ParticleSystem.h"
#include "game/characters/Character.h"

namespace Halvex::v1::Conbact {
class DamageZone;
}

namespace Halvex::v1::Events {

class DragonEvent : public Characters::Character {
    HALVEX_TYPE(DragonEvent)
public:
    engine::Ref<Conbact::DamageZone> dz;  // the fire
    float duration = 0;                   // seconds of quiet; a burn lasts twice as long
    engine::Ref<engine::ParticleSystem> ps;

protected:
    void Start() override;

private:
    engine::Coroutine DoDamage();
    engine::Coroutine Loop();
    // The emission switch is reached through `ps` each time, so a removed effect is never touched.
    void SetEmission(bool on);

    engine::WaitForSeconds wait{0};
};

}  // namespace Halvex::v1::Events
