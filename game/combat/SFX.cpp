/*
 * Moves the sound under "SoundCaches" in Awake, so Start already plays from there. Start then
 * books the object's destruction by method name.
 */
#include "game/combat/SFX.h"

namespace Halvex::v1::Conbact {

HALVEX_REGISTER(SFX, engine::Behaviour) {
    t.Field("clip", &SFX::clip);
    t.Field("duration", &SFX::duration);
    t.Field("audioSource", &SFX::audioSource);
    t.Field("soundCaches", &SFX::soundCaches);
    t.Method("DisalbeAfterTime", &SFX::DisalbeAfterTime);
}

void SFX::Awake() {
    if (engine::GameObject* caches = engine::GameObject::Find("SoundCaches")) {
        // Without a "SoundCaches" object the sound keeps its parent and still plays.
        soundCaches = caches->transform();
        transform()->SetParent(caches->transform(), true);
    }
}

void SFX::Start() {
    audioSource = GetComponent<engine::AudioSource>();
    if (audioSource && clip) audioSource->PlayOneShot(clip);
    // Looked up by name: the string must match the one registered above.
    Invoke("DisalbeAfterTime", duration);
}

void SFX::DisalbeAfterTime() { Destroy(gameObject()); }

}  // namespace Halvex::v1::Conbact
