#pragma once
// A level event driven by one of the HUD's context buttons (enter, exit, put stick, accept, the
// conversations' next and skip). While the hero is at such an event it shows its button and
// registers itself with the level manager, or with the UI manager for a conversation with a
// character; the button's handler calls the operations below on whatever is registered, so the
// UI manager needs no knowledge of the event kinds.
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Managers {

class ContextEvent : public engine::Behaviour {
    HALVEX_TYPE(ContextEvent)
public:
    // The offered action: enter or leave the room, put the stick in, accept the challenge, show
    // the next line of a conversation.
    virtual void Activate() = 0;
    // Closes the event's panel before its end; only conversations have one to close.
    virtual void Dismiss() {}
};

}  // namespace Halvex::v1::Managers
