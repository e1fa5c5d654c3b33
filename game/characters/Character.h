#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Characters {

// Base of everything in a level that has health and can be hit.
class Character : public engine::Behaviour {
    HALVEX_TYPE(Character)
public:
    struct BaseProperties {
        HALVEX_RECORD(BaseProperties)
        float health = 0;  // a character is dead at 0 or less
        int damage = 0;    // dealt by this character's damage volumes
    };

    BaseProperties baseProperties;
};

}  // namespace Halvex::v1::Characters
