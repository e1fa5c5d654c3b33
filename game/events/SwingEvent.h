#pragma once
// The release of a swinging blade: the hero stepping into this trigger sets the blade swinging
// and arms its kill zone for the zone's `duration`; then this trigger switches itself off, so
// the blade swings once.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Managers {
class DeadEvent;
}

namespace Halvex::v1::Events {

class SwingEvent : public engine::Behaviour {
    HALVEX_TYPE(SwingEvent)
public:
    engine::Ref<engine::Animator> ani;  // the blade's; "State" 1 swings
    engine::Ref<Managers::DeadEvent> deadEvent;

protected:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Halvex::v1::Events
