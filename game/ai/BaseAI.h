#pragma once
#include "game/characters/Character.h"

namespace Halvex::v1::AI {

// Base of the common enemies. Declared with its states; the enemy state machine gives it its
// behaviour. Living enemies list their objects in GameManager::spawnedEnemies, which the hero
// searches when it turns to the nearest.
class BaseAI : public Characters::Character {
    HALVEX_TYPE(BaseAI)
public:
    enum class State {
        Idle = 0, Hunt = 1, Attack = 2, ReceiveImpact = 3, Scream = 4, Spawn = 5, Stunning = 6, Dead = 7,
        Goleft = 8, GoRight = 9, Targeting = 10
    };

    State state = State::Idle;
};

}  // namespace Halvex::v1::AI

HALVEX_ENUM(Halvex::v1::AI::BaseAI::State, "BaseAI.State", {"Idle", 0}, {"Hunt", 1}, {"Attack", 2},
            {"ReceiveImpact", 3}, {"Scream", 4}, {"Spawn", 5}, {"Stunning", 6}, {"Dead", 7}, {"Goleft", 8},
            {"GoRight", 9}, {"Targeting", 10})
