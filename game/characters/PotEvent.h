#pragma once
// A breakable pot. While whole it keeps choosing one of its two break animations; on the frame
// its health reaches 0 it plays that one with its break sound, and the animation calls Broke,
// which scatters coins around it: one coin always with `singleDrop`, otherwise 3 or 4 coins one
// time in three, or every time with `drop`. A pot with `drop` stays in place broken; any other
// is removed.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "game/characters/Character.h"

namespace Halvex::v1::Characters {

class PotEvent : public Character {
    HALVEX_TYPE(PotEvent)
public:
    engine::Ref<engine::GameObject> coin;  // the pickup template
    bool drop = false;                     // always drops, and the broken pot stays
    bool singleDrop = false;               // exactly one coin, always
    std::shared_ptr<engine::AudioClip> explodeSFX;

    // Called by the break animation: the coins come out.
    void Broke();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Animator> ani;
    int a = 1;  // the break animation chosen: "State" 1 or 2
    bool done = false;
    engine::Ref<engine::AudioSource> audio;
    bool played = false;
};

}  // namespace Halvex::v1::Characters
