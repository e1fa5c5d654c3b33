/*
 * Splits a pot's break between Update, which polls health and drives the animator, and Broke,
 * which the break animation calls to release the coins. `played` keeps the sound to one play while
 * Update repeats; `done` ends Update once destruction is requested.
 */
#include "game/characters/PotEvent.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/utilities/ObjectCaches.h"

namespace Halvex::v1::Characters {

HALVEX_REGISTER(PotEvent, Character) {
    HALVEX_FIELDS(coin, drop, singleDrop, ani, a, done, audio, explodeSFX, played);
    HALVEX_METHODS(Broke);
}

void PotEvent::Start() {
    ani = GetComponent<engine::Animator>();
    audio = GetComponent<engine::AudioSource>();
}

void PotEvent::Update() {
    if (done) return;
    if (baseProperties.health > 0) {
        // The upper bound is exclusive, so this gives 1 or 2. The last draw made above zero health
        // stays fixed while the pot breaks.
        a = engine::Random::Range(1, 3);
        return;
    }
    if (ani) ani->SetInteger("State", a);
    if (!played) {
        if (audio && explodeSFX) audio->PlayOneShot(explodeSFX);
        played = true;
    }
}

void PotEvent::Broke() {
    const int r = engine::Random::Range(0, 3);
    const int count = singleDrop ? 1 : engine::Random::Range(3, 5);
    // `r` is 0, 1 or 2, hence one chance in three; `drop` bypasses the draw but still takes
    // `count` from it or from `singleDrop`.
    const bool happens = singleDrop || r == 1;
    if ((drop || happens) && coin) {
        const engine::Vector3 at = transform()->position();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* copy = Utilities::TakeOut(*coin, at, engine::Quaternion::identity());
            const float dx = static_cast<float>(engine::Random::Range(-2, 2));
            const float dz = static_cast<float>(engine::Random::Range(-2, 2));
            copy->transform()->SetPosition(at + engine::Vector3(dx, 1, dz));
        }
    } else if (drop || happens) {
        engine::Debug::LogError("PotEvent on " + gameObject()->name + ": no coin template to drop");
    }
    if (drop) return;  // stays in place, broken
    Destroy(gameObject());
    done = true;
}

}  // namespace Halvex::v1::Characters
