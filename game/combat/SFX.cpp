/*
 * Plays a clip once on an object that removes itself: Awake moves it under a shared holder, Start
 * plays the clip and schedules the removal.
 */
#include "game/combat/SFX.h"

namespace Halvex::v1::Conbact {

HALVEX_REGISTER(SFX, engine::Behaviour) {
    HALVEX_FIELDS(clip, duration, audioSource, soundCaches);
    HALVEX_METHODS(DisalbeAfterTime);
}

void SFX::Awake() {
    if (engine::GameObject* caches = engine::GameObject::Find("SoundCaches")) {
        soundCaches = caches->transform();
        transform()->SetParent(caches->transform(), true);
    }
}

void SFX::Start() {
    audioSource = GetComponent<engine::AudioSource>();
    if (audioSource && clip) audioSource->PlayOneShot(clip);
    // The string must match the method name registered above.
    Invoke("DisalbeAfterTime", duration);
}

void SFX::DisalbeAfterTime() { Destroy(gameObject()); }

}  // namespace Halvex::v1::Conbact
