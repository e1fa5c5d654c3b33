#pragma once
// A gate handle: a hit costs it no health, pulls the handle ("State" 1 of `handleAni`) and, 1.2 s
// later, opens the door ("State" 1 of `doorAni`) with its sound. Every hit starts that anew.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "game/characters/Character.h"

namespace Halvex::v1::Events {

class GateEvent : public Characters::Character {
    HALVEX_TYPE(GateEvent)
public:
    static constexpr float kDoorDelay = 1.2f;  // seconds from the hit to the door

    engine::Ref<engine::Animator> handleAni;
    engine::Ref<engine::Animator> doorAni;
    std::shared_ptr<engine::AudioClip> audioClip;

    void TakeDamage(int damage) override;

protected:
    void Start() override;

private:
    engine::Coroutine OpenDoor();

    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace Halvex::v1::Events
