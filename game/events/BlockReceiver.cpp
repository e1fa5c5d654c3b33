/*
 * Exposes the socket's flag, number and setter by name; the behaviour sits in the header.
 */
#include "game/events/BlockReceiver.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(BlockReceiver, engine::Behaviour) {
    t.Field("received", &BlockReceiver::received);
    t.Field("ID", &BlockReceiver::ID);
    t.Method("SetReceived", &BlockReceiver::SetReceived);
}

}  // namespace Halvex::v1::Events
