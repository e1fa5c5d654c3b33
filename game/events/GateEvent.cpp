/*
 * TakeDamage replaces the character's own handling: the handle moves at once, and a coroutine
 * brings the door after it.
 */
#include "game/events/GateEvent.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(GateEvent, Characters::Character) { HALVEX_FIELDS(handleAni, doorAni, audioSource, audioClip); }

// This replaces whatever the registered field held; without a source on this object the door opens
// silently.
void GateEvent::Start() { audioSource = GetComponent<engine::AudioSource>(); }

void GateEvent::TakeDamage(int) {
    if (handleAni) handleAni->SetInteger("State", 1);
    StartCoroutine(OpenDoor());
}

engine::Coroutine GateEvent::OpenDoor() {
    co_await engine::WaitForSeconds(kDoorDelay);
    if (doorAni) doorAni->SetInteger("State", 1);
    if (audioSource && audioClip) audioSource->PlayOneShot(audioClip);
}

}  // namespace Halvex::v1::Events
