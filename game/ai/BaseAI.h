#pragma once
// The common enemy: an eleven-state machine run once per frame, walking on the navmesh, turning
// toward its target, the reaction to hits (effect, number, 0.1 s flash, one-in-two stagger), the
// health bar, the shared part of dying (sound once, collider off, bar hidden, dissolve) and the
// end of a death clip (coins, experience, the wave's or the boss's count).
//
// A kind describes itself with an EnemyKind (the clip each state shows, the states only a clip
// event or a timer leaves, its death rules), adds what its states do beyond the defaults in
// OnState, and chooses the next state in Decide. While the hero is down every enemy holds still
// in Idle.
#include <array>
#include <cstddef>
#include <initializer_list>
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
#include "game/combat/DamageZone.h"

namespace Halvex::v1::AI {

class HealthBar;

class BaseAI : public Characters::Character {
    HALVEX_TYPE(BaseAI)
public:
    enum class State {
        Idle = 0,
        Hunt = 1,
        Attack = 2,
        ReceiveImpact = 3,
        Scream = 4,
        Spawn = 5,
        Stunning = 6,
        Dead = 7,
        Goleft = 8,
        GoRight = 9,
        Targeting = 10
    };
    static constexpr int kStateCount = 11;

    // Values of the "State" parameter of the enemy controllers (content/animators: SwordFighter,
    // Archer, Hog, Exploder); the four share one numbering and each has the clips it needs.
    // None is no value: the state leaves the current clip running.
    enum class Clip {
        None = -1,
        Idle = 0,
        Run = 1,
        Attack = 2,
        Spawn = 3,
        Dead = 4,
        Impact = 5,
        StrafeLeft = 6,
        StrafeRight = 7,
        Targeting = 10
    };

    // What one state of a kind shows and how it is left.
    struct StateRow {
        State state = State::Idle;
        Clip clip = Clip::None;
        bool heldByClip = false;  // only a clip event or a timer leaves the state: Decide waits
    };
    static constexpr bool kHeld = true;

    // How a kind ends once its death clip is over.
    struct DeathRules {
        bool leavesBossList = false;     // a boss's minion also leaves the boss's spawnedAI
        bool standingDropsCoins = true;  // false: a standing enemy drops nothing
        bool expOnlyFromWaves = true;    // false: arena and standalone kills give experience too
    };

    // One enemy kind: its state table and death rules. States not listed show no clip and are
    // left by Decide.
    class EnemyKind {
    public:
        EnemyKind(std::initializer_list<StateRow> rows, DeathRules death, bool diesOfDamage = true);
        // A kind that fights in the common way: Idle, Hunt (Run), and Attack, ReceiveImpact
        // (Impact), Spawn and Dead each left by its clip's event; `rows` add to or replace these.
        static EnemyKind Fighter(std::initializer_list<StateRow> rows, DeathRules death);
        Clip ClipOf(State s) const { return rows_[Index(s)].clip; }
        bool Held(State s) const { return rows_[Index(s)].heldByClip; }
        const DeathRules& death() const { return death_; }
        bool diesOfDamage() const { return diesOfDamage_; }

    private:
        static size_t Index(State s) { return static_cast<size_t>(s); }
        std::array<StateRow, kStateCount> rows_{};
        DeathRules death_;
        bool diesOfDamage_;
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
    static constexpr float kDissolveStep = 0.05f;   // per frame while dissolving
    static constexpr float kFlashTime = 0.1f;       // seconds
    static constexpr float kSlideTime = 3.0f;       // seconds of an archer's strafe
    static constexpr float kTurnRate = 10.0f;       // turning factor per second of frame time
    static constexpr float kDeadSFXDelay = 0.1f;    // seconds
    static constexpr float kHealthBarSlack = 0.1f;  // added to the maximum shown by the bar

    Properties properties;
    engine::Ref<HealthBar> healthBar;             // may be absent
    engine::Ref<Conbact::DamageZone> damageZone;  // the strike or blast; inactive until its event
    int hitEffectIndex = 0;                       // into PrefabManager::hitEffects
    bool standalone = false;                      // placed on its own, not part of a wave
    bool standing = false;                        // not listed in spawnedEnemies; a standing archer never walks
    bool arenaBaseAI = false;                     // spawned by the challenge arena
    bool targeting = false;                       // the end of the pause leads to Targeting
    bool isDead = false;                          // the dissolve runs
    bool deadSFXplay = false;
    float distance = 0;        // last measured distance to the target
    float detectDistance = 0;  // a standalone enemy wakes when its target comes this close
    std::shared_ptr<engine::AudioClip> deadSFX;
    engine::Vector3 damageNumber_Offset;
    std::shared_ptr<engine::Material> curMaterial;  // template; each enemy copies it once
    engine::Ref<engine::MeshRenderer> ren;
    std::shared_ptr<engine::Material> cacheMat;  // this enemy's own material

    engine::Animator* Ani() const { return ani.get(); }
    void SetAni(engine::Animator* a) { ani = a; }
    engine::NavMeshAgent* NavMesh() const { return navMesh.get(); }
    State AIstate() const { return state; }
    // Leaving Spawn, by its clip's end or by anything that cuts the clip short, ends the spawn
    // protection.
    void SetAIstate(State s);
    bool AttackDelay() const { return attackDelay; }
    void SetAttackDelay(bool on) { attackDelay = on; }
    int LocationID() const { return locationID; }
    void SetLocationID(int id) { locationID = id; }
    float DissolveValue() const { return dissolveValue; }
    // Straight-line distance to properties.target; 0 without a target.
    float DistanceToTarget() const;

    void TakeDamage(int damage) override;

    // Start-up: listing, target choice, components, Spawn, own material copy, the waits.
    void InitBaseAI();
    // The common per-frame step, then the current state's defaults, clip and OnState.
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

    // Clip events shared by the kinds.
    void ExitSpawnEvent();
    virtual void ExitDamageEvent();  // opens the damage volume
    virtual void ExitAttackEvent();  // back to Idle and the pause
    void ExitImpactEvent();
    void ExitDeadDuration();
    // The death clip is over: the boss's count, or coins, the wave's count and experience, by
    // the kind's death rules; then the enemy is gone.
    void ExitDeadEvent();

protected:
    void Start() override;
    // Holds still while the hero is down; else the common step, the death check, and Decide
    // unless a clip holds the state.
    void Update() override;

    virtual const EnemyKind& Kind() const = 0;
    // What the kind adds to the defaults of state `s`, after its clip is set.
    virtual void OnState(State s) {}
    // The next state from `distance` (measured just before) and the pause.
    virtual void Decide() = 0;
    // The kind's part of the end of its death clip, before the enemy is destroyed.
    virtual void OnDeathEnd() {}

    // Sets the controller's "State" parameter when there is a controller.
    void SetAnimState(Clip clip);
    // Removes one entry of this object from GameManager::spawnedEnemies.
    void RemoveFromSpawned();
    void SetAgent(bool on);
    // Reports a finished enemy to the arena when it came from there, else to the running wave
    // zone unless it is standalone; either may be absent.
    void NotifyWaveOrArena();
    // Plays `clip` once on the enemy's own sound source.
    void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip);

private:
    // The defaults of each state: the agent on or off, turning, walking.
    void RunStateDefaults(State s);
    // At 0 health: leaves the enemy list and enters Dead; true when that happened.
    bool EnterDeadWhenKilled();
    engine::Coroutine ExitSlide();
    engine::Coroutine FlashSequence();

    engine::Ref<engine::Animator> ani;
    engine::Ref<engine::NavMeshAgent> navMesh;
    engine::Ref<engine::CharacterController> cc;
    State state = State::Idle;
    bool attackDelay = false;
    bool spawnShield = false;  // `miss` was set at start: it lasts until the enemy leaves Spawn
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

HALVEX_ENUM(Halvex::v1::AI::BaseAI::State, "BaseAI.State", Idle, Hunt, Attack, ReceiveImpact, Scream, Spawn, Stunning,
            Dead, Goleft, GoRight, Targeting)
