#pragma once
// The hero. All of its logic runs once per physics step, in this order: the death check, input
// (joystick axes through the main camera's orientation), the current state's behaviour, the HUD
// refresh, the developer keys (P saves, R rolls) and mana regeneration (+0.1 a step, clamped).
// Short timed sequences end swings, rolls, casts and knock-backs; they coordinate only through
// `state`, `actionBrake` and `nextAttack`.
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/Character.h"
#include "game/combat/Spell.h"

namespace Halvex::v1::Conbact {
class DamageZone;
}
namespace Halvex::v1::Managers {
class DataManager;
class UIManager;
}  // namespace Halvex::v1::Managers

namespace Halvex::v1::Characters {

class Player : public Character {
    HALVEX_TYPE(Player)
public:
    // The hero's persistent stats and currencies (saved as part of the game data).
    struct CharacterProperties {
        HALVEX_RECORD(CharacterProperties)
        CharacterProperties() = default;
        // A copy starts with full mana: every field is copied except `mana`, which becomes the
        // source's `maxMana`. Moves and assignments take every field as it is.
        CharacterProperties(const CharacterProperties& other);
        CharacterProperties& operator=(const CharacterProperties&) = default;
        CharacterProperties(CharacterProperties&&) = default;
        CharacterProperties& operator=(CharacterProperties&&) = default;

        float runSpeed = 0;   // world units per second; rolling adds 5
        float lookSpeed = 0;  // fraction of the turn per second of physics time
        float pullSpeed = 0;
        float mana = 0;            // 0..maxMana
        float attackExitTime = 0;  // seconds of one sword swing
        float doDamageTime = 0;    // seconds from the start of a swing to its hit
        int level = 0;
        float nextExp = 0;
        float exp = 0;
        int manaPortionAmount = 0;
        int healthPortionAmount = 0;
        float maxHealth = 0;
        float maxMana = 0;
        int baseDamage = 0;
        int coin = 0;
        int gen = 0;
        int battlePoint = 0;
    };

    enum class State {
        Idle = 0,
        Running = 1,
        Attacking = 2,
        Rolling = 3,
        Dead = 4,
        SpikeDead = 5,
        Triggering = 6,
        Pulling = 7,
        HogImpact = 8,
        usingSpell = 9
    };

    // Values of the hero controller's "State" parameter (content/animators/Hero.json); its
    // "AttackState" is the swing of the combo, 0 or 1.
    enum class HeroClip {
        Idle = 0,
        Run = 1,
        Swing = 2,
        Roll = 3,
        Dead = 10,
        HogImpact = 11,
        PullIdle = 12,
        PullMove = 13,
        SpikeDead = 14,
        CastDash = 20,
        CastSlash = 21,
        CastSpin = 22,
        CastSlashStyled = 23
    };
    // Values of the camera rig controller's "State" parameter (content/animators/CameraRig.json).
    enum class CameraClip { Calm = 0, Action = 1, SlashCast = 2, SpinCast = 3 };

    static constexpr float kRollManaCost = 65;     // a roll needs strictly more mana than this
    static constexpr float kRollTime = 0.4f;       // seconds
    static constexpr float kRollSpeedBonus = 5;    // added to runSpeed while rolling
    static constexpr float kHogImpactTime = 0.3f;  // seconds of knock-back
    static constexpr float kHogImpactSpeed = 7;    // world units per second
    static constexpr float kDashSpeed = 20;        // world units per second while a dash pushes
    static constexpr float kManaPerStep = 0.1f;
    static constexpr int kFootstepSteps = 24;  // physics steps between footstep sounds
    static constexpr float kPotionAmount = 850;
    static constexpr float kSlashLifetime = 0.5f;  // seconds a cast slash flies
    static constexpr float kSlashFan = 10;         // degrees between the slashes of a fan
    static constexpr float kManaWarningTime = 1;   // seconds the not-enough-mana notice shows
    static constexpr float kRespawnGuardTime = 2;  // seconds a respawned hero takes no hits
    static constexpr float kGuardBlinkTime = 0.1f; // seconds the body shows, then hides, while guarded

    engine::Vector3 pullOffset;  // standing place relative to a pulled stone, in the stone's yaw frame
    float pullspeed = 0;         // walking speed while pulling
    // The live stats of the running level; shared with the saved stats after a full save.
    std::shared_ptr<CharacterProperties> cProps = std::make_shared<CharacterProperties>();
    engine::Ref<Conbact::DamageZone> dz;
    State state = State::Idle;
    engine::Ref<engine::GameObject> swordslashA;
    engine::Ref<engine::GameObject> swordslashB;
    engine::Ref<engine::Animator> camAni;
    int totalExp = 0;          // experience gained in this level
    bool actionBrake = false;  // a roll or a spell runs: attacks are refused, a running swing is cut
    bool hasStick = false;
    engine::Ref<engine::Transform> spellOffset;
    engine::Ref<engine::Transform> bodyOffset;
    float spell1ManaCost = 0;
    float spell2ManaCost = 0;
    float spell3ManaCost = 0;
    std::shared_ptr<engine::AudioClip> swordEffect;
    std::shared_ptr<engine::AudioClip> footEffect;
    std::shared_ptr<engine::AudioClip> rollEffect;    // as a roll starts
    std::shared_ptr<engine::AudioClip> potionEffect;  // as a potion is drunk
    std::shared_ptr<engine::AudioClip> wonEffect;     // as the level is won
    std::shared_ptr<engine::AudioClip> lostEffect;    // as a life is lost (the lose panel opens)
    engine::Ref<engine::GameObject> swordA;           // shown while not fighting
    engine::Ref<engine::GameObject> swordB;           // shown while attacking or casting
    // World units: TrackToNearest turns only to an enemy this near, so a swing never snaps the
    // hero away from what is in front of him towards one across the field; 0 means any distance.
    float trackRange = 0;
    // The figure that blinks while a respawned hero is guarded.
    engine::Ref<engine::GameObject> body;

    void AttackInput();
    void RollingInput();
    void UseSpellInput(int index);  // spell button 0, 1 or 2
    void UseMana();
    void UseHealth();
    void CollectCoin(int amount);
    void CollectExp(int amount);
    void CollectHealth(float amount);
    void PullBlockInput();
    // Whether the pull button would take a stone now: not while running (the hero must stand
    // still), attacking, rolling, casting or at a crossbow, nor while already pulling.
    bool CanPull() const;
    void ReleasePullBlockInput();
    void DisablePullBlockInput();
    void PullCrossBow();
    void ReleaseCrossBow();
    // Starts the 0.3 s knock-back along `_dir` (length 1); the caller sets the state.
    void StartHogImpact(engine::Vector3 _dir);
    void DeadExit();
    void SpikeDeadExit();
    // Turns the hero at once to face the nearest living enemy of the level, by yaw only, when it
    // is within trackRange.
    void TrackToNearest();
    // The enemy nearest the hero (the earlier on equal distances), or nullptr.
    engine::GameObject* GetClosestEnemy(const std::vector<engine::Ref<engine::GameObject>>& enemies) const;
    void TakeDamage(int damage) override;
    void SpawnSpellAfterAnimation(float duration, Conbact::Spell::SpellType spellType);
    // A respawn puts the hero back where he fell, often among those who killed him: for
    // kRespawnGuardTime he takes no hits (`miss`) and his body blinks, so the player can act first.
    void GuardAfterRespawn();
    // The won level's fanfare, on the hero's own sound source.
    void PlayWon() { PlayEffect(wonEffect); }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void ReadInput();
    void RunState();
    void Idle_State();
    void Running_State();
    void Attacking_State();
    void Rolling_State();
    void Dead_State();
    void SpikeDead_State();
    void HogImpact_State();
    void Pulling_State();
    void Triggering_State();
    void ShowSwords(bool fighting);
    // Set the animator parameters that pick the hero's clip, its swing and the camera rig's clip.
    void SelectHeroClip(HeroClip clip);
    void SelectSwing(int swing);
    void SelectCameraClip(CameraClip clip);
    void ShowManaWarning();
    // One potion fewer on the live and the saved stats, saved at once.
    void SpendPotion(int CharacterProperties::*count);
    // One of the hero's sounds on its own source, over whatever else it plays.
    void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip);
    void Stand();
    void ReturnToMoveState();
    void DeathHandOff();
    Conbact::Spell* SpawnSpell(size_t entry, int styleIndex, engine::Transform* at, engine::Transform* attachTo);
    engine::Coroutine AttackExit();
    engine::Coroutine DoDamage();
    engine::Coroutine ExitRollingState();
    engine::Coroutine ExitHogImpact();
    engine::Coroutine ExitSpellAction(Conbact::Spell::SpellType spellType);
    engine::Coroutine HideManaWarning();
    engine::Coroutine Guard();

    engine::Ref<engine::Animator> ani;
    engine::Ref<engine::CharacterController> cc;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Vector3 movement;  // joystick direction in world space, y = 0
    float mX = 0;
    float mY = 0;
    engine::Quaternion lookRot;
    engine::WaitForSeconds waitAttackExitTime{0};
    engine::WaitForSeconds waitDoDamageTime{0};
    engine::WaitForSeconds waitRollingTime{kRollTime};
    engine::WaitForSeconds waitHogImpactTime{kHogImpactTime};
    engine::WaitForSeconds waitSpellCastTime{0};
    engine::Ref<Managers::DataManager> dataManager;
    engine::Ref<Managers::UIManager> uiManager;
    Conbact::Spell::SpellType cacheSpellType = Conbact::Spell::SpellType::Spin;
    int footSFXwaitTime = 0;
    int attackID = 0;  // swing of the combo: 0 first, 1 second
    bool nextAttack = false;
    engine::Vector3 dir;  // knock-back direction
    bool guarded = false;  // within kRespawnGuardTime of a respawn: `miss` stays set through rolls
};

}  // namespace Halvex::v1::Characters

HALVEX_ENUM(Halvex::v1::Characters::Player::State, "Player.State", Idle, Running, Attacking, Rolling, Dead, SpikeDead,
            Triggering, Pulling, HogImpact, usingSpell)
