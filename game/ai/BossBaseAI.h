#pragma once
// The common boss: an eleven-state machine dispatched once per frame after the health has been
// clamped to 0..maxHealth, each state showing the clip its boss's table gives it, the reaction to hits (material flash,
// hit effect, a hook for the fight) without damage numbers or staggers, the count and list of summoned minions, and the
// crossbow threshold. Each fight decides its own transitions; the base handlers only switch the
// navigation agent. Dying enemies report to the boss published in GameManager::boss.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/characters/Character.h"

namespace Halvex::v1::AI {

class BaseAI;

class BossBaseAI : public Characters::Character {
    HALVEX_TYPE(BossBaseAI)
public:
    enum class State {
        Intro = 0,
        Idle = 1,
        Fall = 2,
        Stun = 3,
        Getup = 4,
        Attack = 5,
        Hunting = 6,
        SpawnningMiniEnemy = 7,
        Dead = 8,
        Healing = 9,
        Jump = 10
    };

    static constexpr float kFlashTime = 0.1f;  // seconds
    static constexpr int kNoClip = -1;         // a state that leaves the current clip running

    // One row of a boss's table: the animator "State" value a state shows.
    template <class Clip>
    struct ClipRow {
        State state;
        Clip clip;
    };

    int maxHealth = 0;  // upper clamp of health and the boss bar's denominator
    std::string bossName;
    int spawnedEnemyCount = 0;                      // summoned minions still alive
    float threadHoldHealth = 0;                     // crossbow hits left before the boss falls back
    std::shared_ptr<engine::Material> curMaterial;  // template; the boss copies it once
    engine::Ref<engine::MeshRenderer> ren;
    std::shared_ptr<engine::Material> cacheMat;  // the boss's own material
    bool ready = false;                          // the fight has begun
    engine::Vector3 offset;                      // of the hit effect from the boss's position
    int hitIndex = 0;                            // into PrefabManager::hitEffects
    std::vector<engine::Ref<BaseAI>> spawnedAI;  // summoned minions; stale entries are skipped
    bool hit = false;                            // the crossbow threshold is used up
    bool drop = false;                           // falling back after a knock-down; bolts do nothing meanwhile
    int position = 0;                            // the path the boss stands on (1 or 2)
    bool useSec = false;                         // the renderer carries secondMaterial in slot 0 and cacheMat in slot 1
    std::shared_ptr<engine::Material> secondMaterial;
    int flashID = 0;  // material slot of ren that the hit flash writes to
    // The level's looping boss music (volume 0 at rest): it swells while the fight runs and fades
    // once the boss is dead, and the level's own music (`calmMusic`) gives way to it meanwhile.
    engine::Ref<engine::AudioSource> fightMusic;
    engine::Ref<engine::AudioSource> calmMusic;
    static constexpr float kMusicSwellSeconds = 2;
    static constexpr float kMusicFadeSeconds = 3;

    engine::Animator* Ani() const { return ani.get(); }
    void SetAni(engine::Animator* a) { ani = a; }
    engine::NavMeshAgent* NavMesh() const { return navMesh.get(); }
    void SetNavMesh(engine::NavMeshAgent* a) { navMesh = a; }
    State AIState() const { return state; }
    void SetAIState(State s) { state = s; }

    // Health loss as any character (none while `miss`), then the flash, the hit effect and
    // OnDamageReceive.
    void TakeDamage(int damage) override;

    virtual void JumpState();
    virtual void HealingState();
    virtual void SpawnningMiniEmenyState();
    virtual void HuntingState();
    virtual void DeadState();
    virtual void IntroState();
    virtual void IdleState();
    virtual void FallState();
    virtual void StunState();
    virtual void GetupState();
    virtual void AttackState();
    virtual void OnDamageReceive(int damage);
    // A summoned minion has died.
    virtual void RemoveEnemyCount();
    // One crossbow hit: the threshold drops by one, with the flash and the hit effect.
    virtual void RemoveThreadHoldHealth();

    // Start-up, called by each boss before its first frame: components, own material, the wait.
    void InitAI();
    // The common per-frame step: clamp the health, run the current state's handler, then show
    // the state's clip.
    void UpdateStates();
    // The 0.1 s hit flash on material slot flashID of ren.
    void FlashOnImpact();

protected:
    // The clip `s` shows (the boss's table), or kNoClip.
    virtual int ClipOf(State s) const;
    // Whether the fight has begun (and the boss still stands): what the fight music follows.
    virtual bool FightRuns() const { return ready && state != State::Dead; }
    // The animator that the clips play on.
    virtual engine::Animator* StateAnimator() const { return Ani(); }
    template <class Clip, size_t N>
    static int Lookup(const ClipRow<Clip> (&table)[N], State s) {
        for (const ClipRow<Clip>& row : table)
            if (row.state == s) return static_cast<int>(row.clip);
        return kNoClip;
    }
    void SetAgent(bool on);
    void OnDisable() override;
    // Sets the animator's "State" parameter when there is an animator.
    static void SetAnimState(engine::Animator* animator, int value);
    void ShowHitEffect();
    // What both fights switch around their cut scenes: the HUD, the boss bar, a camera.
    static void ShowHUD(bool shown);
    static void ShowBossBar(bool shown);
    static void SetCamera(const engine::Ref<engine::Camera>& camera, bool on);

private:
    engine::Coroutine FlashSequence(std::shared_ptr<engine::Material> material);
    // One step of the fight music's swell or fade, and the level music's answer.
    void DriveMusic();
    void SetMusicLevel(float level);

    float musicLevel = 0;   // 0 calm .. 1 the fight's music at full volume
    float calmVolume = -1;  // the level music's own volume, read at the first step

    engine::Ref<engine::Animator> ani;
    engine::Ref<engine::NavMeshAgent> navMesh;
    State state = State::Intro;
    engine::WaitForSeconds waitImpactTime{kFlashTime};
};

}  // namespace Halvex::v1::AI

HALVEX_ENUM(Halvex::v1::AI::BossBaseAI::State, "BossBaseAI.State", Intro, Idle, Fall, Stun, Getup, Attack, Hunting,
            SpawnningMiniEnemy, Dead, Healing, Jump)
