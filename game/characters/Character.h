#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Characters {

// Base of everything in a level that has health and can be hit. All damage arrives through
// TakeDamage, called by a damage volume with its owner's damage value.
class Character : public engine::Behaviour {
    HALVEX_TYPE(Character)
public:
    struct BaseProperties {
        HALVEX_RECORD(BaseProperties)
        float health = 0;  // a character is dead at 0 or less; not bounded below
        int damage = 0;    // dealt by this character's damage volumes
    };

    BaseProperties baseProperties;
    bool hasBloodSplash = false;  // a hit shows the HUD's blood overlay (the hero)
    bool miss = false;            // while set, every hit is ignored

    // Lowers health by `damage` unless `miss` is set; starts the blood overlay when configured
    // and no overlay is already running.
    virtual void TakeDamage(int damage);
};

}  // namespace Halvex::v1::Characters
