#pragma once
// The first boss, a sword fighter that grows. After its intro (aura at 3 s, growth and the arena
// closing at 4 s, the fight at 8 s) it summons minions whenever the last ones are dead, walks up
// to the hero and alternates two strikes, and after about one attack in three heals at a random
// standing totem, shielded meanwhile. Below healthPercentage of its health it cannot be hurt
// while any totem stands. Each destroyed totem makes it one size step bigger and multiplies the
// damage it takes; the first one plays a 3 s shot from the boss camera.
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/ParticleSystem.h"
#include "game/ai/BossBaseAI.h"

namespace Halvex::v1::Conbact {
class DamageZone;
}

namespace Halvex::v1::AI {

class RitualTotem;

class NatSayarAI : public BossBaseAI {
    HALVEX_TYPE(NatSayarAI)
public:
    // The values of its animator's "State" parameter.
    enum class Anim { Idle = 0, Walk = 1, SlashA = 2, SlashB = 3, Summon = 4, Dead = 5, Heal = 6 };

    static constexpr float kGrowthFactor = 0.008f;  // per frame, toward the target size
    static constexpr int kMinionDamage = 85;
    static constexpr float kMinionHealth = 850;
    static constexpr float kHealPerTotem = 20;     // health per frame for each standing totem
    static constexpr float kDissolveStep = 0.05f;  // per frame
    static constexpr int kRewardExp = 1000;
    static constexpr int kRewardCoin = 4000;

    float attackDistance = 0;                 // attacks strictly closer than this
    float attackWaitDuration = 0;             // seconds of pause after each attack
    int scaleState = 1;                       // size step; damage taken is multiplied by it
    std::vector<engine::Vector3> sizeFactor;  // 0 intro, 3 first-totem shot, scaleState - 1 fight
    engine::Ref<Conbact::DamageZone> dz;
    float distance = 0;                            // last measured distance to target
    float healDistance = 0;                        // a heal starts strictly closer than this to the totem
    bool initial = false;                          // the intro growth runs
    bool healing = false;                          // a heal is under way
    std::vector<engine::Ref<BaseAI>> miniEnemies;  // minion templates
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;  // the intro aura
    std::vector<engine::Ref<RitualTotem>> totems;                // the standing ones; destroyed ones read as none
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> screamSFX;
    std::shared_ptr<engine::AudioClip> fallSFX;  // once, as the boss falls
    std::vector<std::shared_ptr<engine::AudioClip>> talkings;
    engine::Ref<engine::Transform> swordVFXA;  // trail of the first strike
    engine::Ref<engine::Transform> swordVFXB;  // trail of the second strike
    engine::Ref<engine::GameObject> blocker;   // closes the arena
    int healthPercentage = 0;                  // invulnerability threshold, percent of maxHealth
    int healthPercent = 0;                     // the same in health points
    bool firstHit = false;                     // the first-totem shot has been played
    engine::Ref<engine::Camera> bossCamera;
    engine::Ref<engine::Camera> playerCamera;
    engine::Vector3 lastPos;
    engine::Ref<engine::Transform> hitPos;  // where the boss stands during the first-totem shot
    bool show = false;                      // the first-totem shot runs
    bool isDead = false;                    // the dissolve runs
    float dissolveValue = -1;

    int AttackID() const { return attackID; }
    bool CanAttack() const { return canAttack; }
    engine::Transform* Target() const { return target.get(); }
    // The standing totems, in list order.
    std::vector<RitualTotem*> StandingTotems() const;

    // Damage × scaleState.
    void TakeDamage(int damage) override;
    void HuntingState() override;
    void SpawnningMiniEmenyState() override;
    void HealingState() override;
    void DeadState() override;

    // Called by the fight's trigger.
    void StartInitial();
    // Called by the first destroyed totem.
    void FirstHit();

    // Animation events.
    void DoDamageEvent();
    void ShowSwordEffect();
    void ExitAttackEvent();
    void SpawnEnemiesEvent();
    void ExitSpawnEvent();
    void ExitHealing();
    void ExitDeadDuration();
    void DeadExitEvent();

protected:
    void Start() override;
    void Update() override;
    int ClipOf(State s) const override;
    engine::Animator* StateAnimator() const override { return animator.get(); }

private:
    engine::Coroutine Initial();
    engine::Coroutine CloseArena();
    engine::Coroutine BeginFight();
    engine::Coroutine VoiceLoop();
    engine::Coroutine AfterAttack();
    engine::Coroutine AfterHeal();
    engine::Coroutine EndFirstHit();

    // Attack 2 and attack 3 alternate.
    static int NextAttack(int id) { return id + 1 == 4 ? 2 : id + 1; }
    // Entry i of sizeFactor; the last entry past the end, (1, 1, 1) without entries.
    engine::Vector3 SizeAt(int i) const;
    void GrowToward(engine::Vector3 size);
    void Decide();
    void SetAura(bool on);
    void Shield(bool on);
    void LookAtTarget();
    void SetPlayerMiss(bool on);
    engine::Transform* PlayerTransform() const;

    engine::Ref<engine::Transform> target;
    bool canAttack = true;
    int attackID = 2;
    engine::Ref<RitualTotem> currentTotem;
    engine::Vector3 scale = engine::Vector3::one();
    bool playedScreamSFX = false;
    bool playedFallSFX = false;
};

}  // namespace Halvex::v1::AI
