#include "game/characters/ToxicZone.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/combat/DamageZone.h"

namespace Halvex::v1::Characters {

HALVEX_REGISTER(ToxicZone, Character) { HALVEX_FIELDS(dz, delay); }

void ToxicZone::OnEnable() {
    if (!dz) {
        engine::Debug::LogWarning("ToxicZone " + gameObject()->name + ": no dz, it never pulses");
        return;
    }
    StartCoroutine(Pulse());
}

// A pulse still on when the area goes off would stay switched on under it, its own switch-off
// stopped with the area, and strike the moment the area came back: it goes off with the area.
void ToxicZone::OnDisable() {
    if (dz) dz->gameObject()->SetActive(false);
}

engine::Coroutine ToxicZone::Pulse() {
    // Each wait lasts at least a frame, so a zero delay pulses once a frame rather than stalling.
    for (;;) {
        co_await engine::WaitForSeconds(delay);
        if (dz) dz->gameObject()->SetActive(true);
    }
}

}  // namespace Halvex::v1::Characters
