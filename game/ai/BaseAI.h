#pragma once
// The common enemy: an eleven-state machine dispatched once per frame, walking on the navmesh,
// turning toward its target, the reaction to hits (effect, number, 0.1 s flash, one-in-two
// stagger), the health bar and the shared part of dying (sound once, collider off, bar hidden,
// dissolve). It never decides by itself when to hunt or attack: each kind calls UpdateStates
// first in its own Update and then writes the next state, and answers its clips' events.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/Character.h"

namespace Halvex::v1::AI {

class HealthBar;

class BaseAI : public Characters::Character {
    HALVEX_TYPE(BaseAI)
public:
    enum class State {
        Idle = 0, Hunt = 1, Attack = 2, ReceiveImpact = 3, Scream = 4, Spawn = 5, Stunning = 6, Dead = 7,
        Goleft = 8, GoRight = 9, Targeting = 10
    };

    struct Properties {
        HALVEX_RECORD(Properties)
        int expToPlayer = 0;
        float attackDistance = 0;       // world units; attacks at this distance or closer
        float attackDelayDuration = 0;  // pause after an attack, in steps of 0.1 per frame
        engine::Vector3 bloodVFX_offset;
        engine::Ref<engine::Transform> target;
    };

    // Per frame the pause counter grows by this much, whatever the frame time.
    static constexpr float kAttackDelayStep = 0.1f;
    static constexpr float kDissolveStep = 0.05f;  // per frame while dissolving
    static constexpr float kFlashTime = 0.1f;      // seconds
    static constexpr float kSlideTime = 3.0f;      // seconds of an archer's strafe
    static constexpr float kTurnRate = 10.0f;      // turning factor per second of frame time
    static constexpr float kDeadSFXDelay = 0.1f;   // seconds
    static constexpr float kHealthBarSlack = 0.1f; // added to the maximum shown by the bar

    Properties properties;
    engine::Ref<HealthBar> healthBar;  // may be absent
    int hitEffectIndex = 0;            // into PrefabManager::hitEffects
    bool standalone = false;           // placed on its own, not part of a wave
    bool standing = false;             // not listed in spawnedEnemies; a standing archer never walks
    bool arenaBaseAI = false;          // spawned by the challenge arena
    bool targeting = false;            // the end of the pause leads to Targeting
    bool isDead = false;               // the dissolve runs
    bool deadSFXplay = false;
    std::shared_ptr<engine::AudioClip> deadSFX;
    engine::Vector3 damageNumber_Offset;
    std::shared_ptr<engine::Material> curMaterial;  // template; each enemy copies it once
    engine::Ref<engine::MeshRenderer> ren;
    std::shared_ptr<engine::Material> cacheMat;     // this enemy's own material

    engine::Animator* Ani() const { return ani.get(); }
    void SetAni(engine::Animator* a) { ani = a; }
    engine::NavMeshAgent* NavMesh() const { return navMesh.get(); }
    State AIstate() const { return state; }
    void SetAIstate(State s) { state = s; }
    bool AttackDelay() const { return attackDelay; }
    void SetAttackDelay(bool on) { attackDelay = on; }
    int LocationID() const { return locationID; }
    void SetLocationID(int id) { locationID = id; }
    float DissolveValue() const { return dissolveValue; }
    // Straight-line distance to properties.target; 0 without a target.
    float DistanceToTarget() const;

    void TakeDamage(int damage) override;

    virtual void TargetingState();
    virtual void IdleState();
    virtual void HuntState();
    virtual void StunningState();
    virtual void AttackState();
    virtual void ReceiveImpactState();
    virtual void ScreamState();
    virtual void SpawnState();
    virtual void GoLeftState();
    virtual void GoRightState();
    virtual void DeadState();

    // Start-up: listing, target choice, components, Spawn, own material copy, the waits.
    void InitBaseAI();
    // The common per-frame step, then the current state's handler.
    void UpdateStates();
    // One turning step about the vertical axis toward the target.
    void LockToTarget();
    // Drops 3 or 4 coins around the enemy.
    void SpawnCoins();
    // Plays the death sound the first time only.
    void PlayDeadSFX();
    // Back to Idle 3 s from now.
    void StartExitSlide();
    void FlashOnImpact();

protected:
    // Sets the controller's "State" parameter when there is a controller.
    void SetAnimState(int value);
    // Removes one entry of this object from GameManager::spawnedEnemies.
    void RemoveFromSpawned();
    // At 0 health: leaves the enemy list and enters Dead; true when that happened, so the
    // kind's per-frame step stops there.
    bool EnterDeadWhenKilled();
    void SetAgent(bool on);
    // Reports a finished enemy to the arena when it came from there, else to the running wave
    // zone unless it is standalone; either may be absent.
    void NotifyWaveOrArena();

private:
    engine::Coroutine ExitSlide();
    engine::Coroutine FlashSequence();

    engine::Ref<engine::Animator> ani;
    engine::Ref<engine::NavMeshAgent> navMesh;
    engine::Ref<engine::CharacterController> cc;
    State state = State::Idle;
    bool attackDelay = false;
    int impactID = 0;
    int locationID = 0;
    float attackDelayCounter = 0;
    engine::Vector3 LookPosToTarget;
    engine::Quaternion lookRotation;
    float dissolveValue = -1;
    engine::WaitForSeconds waitImpactTime{0};
    engine::WaitForSeconds waitSlideTime{0};
    engine::Ref<engine::AudioSource> audioSource;
    int maxHealth = 0;
    int targetID = 0;
};

}  // namespace Halvex::v1::AI

HALVEX_ENUM(Halvex::v1::AI::BaseAI::State, "BaseAI.State", {"Idle", 0}, {"Hunt", 1}, {"Attack", 2},
            {"ReceiveImpact", 3}, {"Scream", 4}, {"Spawn", 5}, {"Stunning", 6}, {"Dead", 7}, {"Goleft", 8},
            {"GoRight", 9}, {"Targeting", 10})
