/*
 * Two coroutines start each other in turn to run the cycle: DoDamage waits out the quiet and
 * lights the fire, Loop waits out the burn and puts it out.
 */
#include "game/events/DragonEvent.h"

#include "game/combat/DamageZone.h"

namespace Halvex::v1::Events {

// `wait` is a wait object, not data, and has no registered form.
HALVEX_REGISTER(DragonEvent, Characters::Character) { HALVEX_FIELDS(dz, duration, ps); }

void DragonEvent::Start() {
    // The length of the quiet is fixed here, while Loop reads `duration` anew for each burn.
    wait = engine::WaitForSeconds(duration);
    SetEmission(false);
    StartCoroutine(DoDamage());
}

void DragonEvent::SetEmission(bool on) {
    if (ps) ps->emission.enabled = on;
}

engine::Coroutine DragonEvent::DoDamage() {
    co_await wait;
    if (dz) dz->gameObject()->SetActive(true);
    SetEmission(true);
    StartCoroutine(Loop());
}

engine::Coroutine DragonEvent::Loop() {
    co_await engine::WaitForSeconds(2 * duration);
    SetEmission(false);
    if (dz) dz->gameObject()->SetActive(false);
    StartCoroutine(DoDamage());
}

}  // namespace Halvex::v1::Events
