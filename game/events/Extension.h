#pragma once
// Base of the level's switchable zones (camera turns, camera shots, groups of zones), so that one
// list can name them all and a camera-turn zone can arm or disarm them in one step.
#include "engine/core/Behaviour.h"

class Extension : public engine::Behaviour {
    HALVEX_TYPE(Extension)
public:
    bool toggleState = false;  // the state a camera-turn zone gives this object when it fires
};
