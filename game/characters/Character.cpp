#include "game/characters/Character.h"

namespace Halvex::v1::Characters {

HALVEX_REGISTER_RECORD(Character::BaseProperties, "Character.BaseProperties") {
    t.Field("health", &Character::BaseProperties::health);
    t.Field("damage", &Character::BaseProperties::damage);
}

HALVEX_REGISTER(Character, engine::Behaviour) {
    t.Field("baseProperties", &Character::baseProperties);
}

}  // namespace Halvex::v1::Characters
