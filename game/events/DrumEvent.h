#pragma once
// A war drum the hero can smash. On the frame its health reaches 0 it plays its break, the view
// cuts to its own camera and the HUD goes away; 4 s later the game camera and the HUD come back
// and the drum is switched off.
#include "engine/anim/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/media/Camera.h"
#include "game/characters/Character.h"

namespace Halvex::v1::Events {

class DrumEvent : public Characters::Character {
    HALVEX_TYPE(DrumEvent)
public:
    static constexpr float kShotTime = 4;  // seconds of the drum's camera shot

    engine::Ref<engine::Animator> ani;  // "State" 1 breaks
    engine::Ref<engine::Camera> targetCam;
    engine::Ref<engine::Camera> mainCam;

protected:
    void Update() override;

private:
    engine::Coroutine SwitchCam();
};

}  // namespace Halvex::v1::Events
