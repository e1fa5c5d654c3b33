#include "game/characters/StoneOwnl.h"

namespace Halvex::v1::Characters {

HALVEX_REGISTER(StoneOwnl, engine::Behaviour) {
    t.Field("isPushing", &StoneOwnl::isPushing);
}

}  // namespace Halvex::v1::Characters
