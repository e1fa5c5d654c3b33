#pragma once
// A socket that a MultipleBlockEvent watches. No game code sets `received`: the scene does, through
// SetReceived called by a level animation's event (a lever's, a plate-driven socket's) or a link.
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Events {

class BlockReceiver : public engine::Behaviour {
    HALVEX_TYPE(BlockReceiver)
public:
    bool received = false;
    int ID = 0;

    void SetReceived(bool value) { received = value; }
};

}  // namespace Halvex::v1::Events
