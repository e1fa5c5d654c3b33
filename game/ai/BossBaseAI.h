#pragma once
#include <vector>

#include "game/characters/Character.h"

namespace Halvex::v1::AI {

class BaseAI;

// Base of the two bosses. Declared here with what the crossbows read and call; the boss fights
// give it its behaviour.
class BossBaseAI : public Characters::Character {
    HALVEX_TYPE(BossBaseAI)
public:
    enum class State {
        Intro = 0, Idle = 1, Fall = 2, Stun = 3, Getup = 4, Attack = 5, Hunting = 6,
        SpawnningMiniEnemy = 7, Dead = 8, Healing = 9, Jump = 10
    };

    bool drop = false;          // the boss is falling back; bolts do nothing meanwhile
    int position = 0;           // the path the boss is on (1 or 2)
    float threadHoldHealth = 0; // health left before the boss falls back
    bool hit = false;           // set to make the boss fall back
    std::vector<engine::Ref<BaseAI>> spawnedAI;  // summoned minions still alive

    // Lowers the fall-back threshold by one bolt; the boss fights define by how much.
    virtual void RemoveThreadHoldHealth() {}
    // One summoned minion has died; the boss fights define what that counts toward.
    virtual void RemoveEnemyCount() {}
};

}  // namespace Halvex::v1::AI

HALVEX_ENUM(Halvex::v1::AI::BossBaseAI::State, "BossBaseAI.State", {"Intro", 0}, {"Idle", 1}, {"Fall", 2},
            {"Stun", 3}, {"Getup", 4}, {"Attack", 5}, {"Hunting", 6}, {"SpawnningMiniEnemy", 7}, {"Dead", 8},
            {"Healing", 9}, {"Jump", 10})
