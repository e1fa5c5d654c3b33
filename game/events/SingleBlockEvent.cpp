/*
 * Turns trigger notifications into a pressed flag and an eased animation value. Entering handles
 * just the sound, staying sets `received` and leaving clears it; Update reads the flag on each
 * frame.
 */
#include "game/events/SingleBlockEvent.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/events/EventActivator.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(SingleBlockEvent, engine::Behaviour) {
    HALVEX_FIELDS(targetAnimator, amount, received, ignorePlayer, audioSource, enableSFX, disableSFX);
}

void SingleBlockEvent::Start() { audioSource = GetComponent<engine::AudioSource>(); }

void SingleBlockEvent::Update() {
    // A press from 0 gives 0.1, then 0.19; a release eases back from wherever the value stands.
    amount = engine::Mathf::Lerp(amount, received ? 1.0f : 0.0f, kEase);
    if (targetAnimator) targetAnimator->SetFloat("Blend", amount);
}

bool SingleBlockEvent::CanPress(const engine::Collider* other) const {
    if (!other->gameObject()->GetComponent<EventActivator>()) return false;
    // The hero needs an EventActivator as well: the tag can rule him out but never lets him press
    // by itself.
    return !(ignorePlayer && other->CompareTag("Player"));
}

void SingleBlockEvent::PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void SingleBlockEvent::OnTriggerEnter(engine::Collider* other) {
    if (audioSource) audioSource->Stop();
    if (CanPress(other)) PlayOnce(enableSFX);
}

void SingleBlockEvent::OnTriggerStay(engine::Collider* other) {
    if (CanPress(other)) received = true;
}

void SingleBlockEvent::OnTriggerExit(engine::Collider*) {
    // Stopping comes before the release sound, so it cuts off the earlier sound and not the new
    // one.
    if (audioSource) audioSource->Stop();
    received = false;
    PlayOnce(disableSFX);
}

}  // namespace Halvex::v1::Events
