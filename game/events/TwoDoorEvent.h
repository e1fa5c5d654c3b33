#pragma once
// A two-leaf door that needs the stick. While the hero stands at it with the stick it registers
// with the level manager and offers the put-stick button; without the stick it shows the hint
// that one is needed. Putting the stick in shows it in the door, switches the door's trigger off
// and opens the leaves ("State" 1 of `ani`) a second later.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/managers/ContextEvent.h"

namespace Halvex::v1::Events {

class TwoDoorEvent : public Managers::ContextEvent {
    HALVEX_TYPE(TwoDoorEvent)
public:
    static constexpr float kOpenDelay = 1.0f;  // seconds from the stick to the leaves

    engine::Ref<engine::Animator> ani;
    engine::Ref<engine::GameObject> stick;  // the stick shown in the door, hidden at first

    void Activate() override;

protected:
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    engine::Coroutine Open();
};

}  // namespace Halvex::v1::Events
