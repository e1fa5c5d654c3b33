/*
 * Makes the socket's state loadable from scene data and lets scene events call SetReceived by
 * name.
 */
#include "game/events/BlockReceiver.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(BlockReceiver, engine::Behaviour) {
    HALVEX_FIELDS(received, ID);
    HALVEX_METHODS(SetReceived);
}

}  // namespace Halvex::v1::Events
