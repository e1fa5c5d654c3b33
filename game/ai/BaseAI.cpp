/*
 * Runs the state machine shared by enemies: spawning, hunting, attacking, being hit and dying.
 * Each Update first applies what the current state does by default, then the kind's own OnState,
 * and then lets Decide choose the next state unless the kind's table holds the present one. Held
 * states end through the registered Exit methods instead. Death takes several steps: health at
 * zero sets Dead, ExitDeadDuration starts the dissolve, and ExitDeadEvent pays the rewards and
 * destroys the object.
 */
#include "game/ai/BaseAI.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/media/ShaderProperties.h"
#include "game/ai/BossBaseAI.h"
#include "game/ai/GirlAI.h"
#include "game/ai/HealthBar.h"
#include "game/characters/Player.h"
#include "game/combat/DamageNumber.h"
#include "game/managers/DeathCounter.h"
#include "game/managers/GameManager.h"
#include "game/managers/PrefabManager.h"
#include "game/utilities/ObjectCaches.h"

namespace Halvex::v1::AI {

using Characters::Player;
using Managers::GameManager;
using Managers::PrefabManager;

namespace {

engine::Transform* HeroTransform() {
    Player* hero = GameManager::LevelHero();
    return hero ? hero->transform() : nullptr;
}

// False when the level has no hero, so enemies then go on with their normal update.
bool HeroIsDown() {
    Player* hero = GameManager::LevelHero();
    return hero && (hero->state == Player::State::Dead || hero->state == Player::State::SpikeDead);
}

}  // namespace

HALVEX_REGISTER_RECORD(BaseAI::Properties, "BaseAI.Properties") {
    HALVEX_FIELDS(expToPlayer, attackDistance, attackDelayDuration, bloodVFX_offset, target);
}

// The two waits are timers rebuilt at start, not data, and are left out of the registry.
HALVEX_REGISTER(BaseAI, Characters::Character) {
    HALVEX_FIELDS(properties, healthBar, damageZone, hitEffectIndex, standalone, standing, arenaBaseAI, ani, navMesh,
                  cc, state, attackDelay, spawnShield, targeting, isDead, deadSFXplay, distance, detectDistance,
                  deadSFX, damageNumber_Offset, impactID, locationID, attackDelayCounter, LookPosToTarget, lookRotation,
                  dissolveValue, audioSource, curMaterial, ren, cacheMat, maxHealth, targetID);
    HALVEX_METHODS(TakeDamage, PlayDeadSFX, StartExitSlide, FlashOnImpact, ExitSpawnEvent, ExitDamageEvent,
                   ExitAttackEvent, ExitImpactEvent, ExitDeadDuration, ExitDeadEvent);
}

BaseAI::EnemyKind::EnemyKind(std::initializer_list<StateRow> rows, DeathRules death, bool diesOfDamage)
    : death_(death), diesOfDamage_(diesOfDamage) {
    // Each row first gets the state of its own index, so a state missing from the list still has a
    // row that names it.
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i].state = static_cast<State>(i);
    for (const StateRow& row : rows) {
        assert(Index(row.state) < rows_.size() && "a state row names a state of the machine");
        rows_[Index(row.state)] = row;
    }
}

BaseAI::EnemyKind BaseAI::EnemyKind::Fighter(std::initializer_list<StateRow> rows, DeathRules death) {
    EnemyKind kind({{State::Idle, Clip::Idle},
                    {State::Hunt, Clip::Run},
                    {State::Attack, Clip::Attack, kHeld},
                    {State::ReceiveImpact, Clip::Impact, kHeld},
                    {State::Spawn, Clip::Spawn, kHeld},
                    {State::Dead, Clip::Dead, kHeld}},
                   death);
    // An override replaces the whole row, so the hold flag comes from the new row and not from the
    // table above.
    for (const StateRow& row : rows) kind.rows_[Index(row.state)] = row;
    return kind;
}

// State changes go through here because leaving Spawn must end the spawn shield. miss is cleared
// only if InitBaseAI found it set; otherwise it is left alone.
void BaseAI::SetAIstate(State s) {
    if (state == State::Spawn && s != State::Spawn && spawnShield) {
        spawnShield = false;
        miss = false;
    }
    state = s;
}

// Without a target this gives 0, the same as standing on it.
float BaseAI::DistanceToTarget() const {
    engine::Transform* t = properties.target.get();
    if (!t) return 0;
    return engine::Vector3::Distance(transform()->position(), t->position());
}

void BaseAI::InitBaseAI() {
    GameManager* gm = GameManager::instance.get();
    // Standing enemies are never listed among the spawned ones.
    if (!standing && gm) gm->spawnedEnemies.emplace_back(gameObject());

    GirlAI* girl = gm ? gm->girlAI.get() : nullptr;
    if (girl && girl->AiActivate) {
        targetID = engine::Random::Range(1, 4);
        // A roll of 1 picks the hero, a higher one the girl. The choice is not lasting: a hit
        // turns the enemy on the hero, and so does the girl's absence in UpdateStates.
        properties.target = targetID >= 2 ? girl->transform() : HeroTransform();
    } else {
        properties.target = HeroTransform();
    }

    ani = GetComponent<engine::Animator>();
    navMesh = GetComponent<engine::NavMeshAgent>();
    cc = GetComponent<engine::CharacterController>();
    audioSource = GetComponent<engine::AudioSource>();

    spawnShield = miss;
    SetAIstate(State::Spawn);

    // The flash and the dissolve write to this copy, so other enemies with the same material do
    // not change with it.
    if (curMaterial) cacheMat = curMaterial->Clone();
    if (cacheMat && ren) ren->SetMaterials({cacheMat});

    waitImpactTime = engine::WaitForSeconds(kFlashTime);
    waitSlideTime = engine::WaitForSeconds(kSlideTime);

    // Full health is whatever the enemy has at this moment, so health must be set before Start
    // runs.
    maxHealth = static_cast<int>(baseProperties.health);
}

void BaseAI::Start() { InitBaseAI(); }

void BaseAI::Update() {
    // While the hero is down a dying or killed enemy still dies; every other one waits, still,
    // until the hero is back.
    if (HeroIsDown() && state != State::Dead) {
        if (Kind().diesOfDamage() && EnterDeadWhenKilled()) return;
        // This breaks off an attack or a spawn in progress, and leaving Spawn this way ends its
        // shield too.
        SetAIstate(State::Idle);
        SetAgent(false);
        SetAnimState(Clip::Idle);
        return;
    }
    UpdateStates();
    // Checked on each frame, so a killed enemy returns to Dead even if a late Exit method has just
    // set it to Idle.
    if (Kind().diesOfDamage() && EnterDeadWhenKilled()) return;
    if (Kind().Held(state)) return;
    // Not refreshed in held states, where distance keeps its last value.
    distance = DistanceToTarget();
    Decide();
}

void BaseAI::UpdateStates() {
    if (HealthBar* bar = healthBar.get())
        bar->UpdateHealthbar(baseProperties.health, static_cast<float>(maxHealth) + kHealthBarSlack);

    if (state == State::Dead) {
        // Asked for on each frame spent in Dead; the flag in PlayDeadSFX lets the sound play once.
        Invoke("PlayDeadSFX", kDeadSFXDelay);
        if (audioSource) audioSource->SetEnabled(true);
        if (HealthBar* bar = healthBar.get()) bar->gameObject()->SetActive(false);
        if (cc) cc->SetEnabled(false);
        // The dissolve waits for ExitDeadDuration, then grows by a fixed step per update.
        if (isDead && cacheMat) {
            dissolveValue += kDissolveStep;
            cacheMat->SetFloat(engine::ShaderProperty::kDissolve, dissolveValue);
        }
    }

    if (attackDelay) {
        // The delay is counted in steps per update, not in seconds, and ends once the sum passes
        // attackDelayDuration.
        attackDelayCounter += kAttackDelayStep;
        if (attackDelayCounter > properties.attackDelayDuration) {
            attackDelayCounter = 0;
            attackDelay = false;
            if (targeting) SetAIstate(State::Targeting);
        }
    }

    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->girlAI) properties.target = HeroTransform();

    // Read after the attack delay, which may just have changed the state. If OnState changes it
    // again, the new state's defaults and clip follow on the next update.
    const State now = state;
    RunStateDefaults(now);
    SetAnimState(Kind().ClipOf(now));
    OnState(now);
}

void BaseAI::LockToTarget() {
    engine::Transform* t = properties.target.get();
    if (!t) return;
    LookPosToTarget = t->position() - transform()->position();
    lookRotation = engine::Quaternion::LookRotation(LookPosToTarget);
    // Only the turn about the vertical axis is kept: enemies never pitch or roll toward a target.
    lookRotation.x = 0;
    lookRotation.z = 0;
    // Dropping two parts leaves a quaternion shorter than 1, so it is scaled back: (0.1, 0.7,
    // -0.1, 0.7) becomes (0, 0.7, 0, 0.7) and then about (0, 0.707, 0, 0.707).
    lookRotation = lookRotation.normalized();
    transform()->SetRotation(
        engine::Quaternion::Slerp(transform()->rotation(), lookRotation, engine::Time::deltaTime() * kTurnRate));
}

void BaseAI::SetAgent(bool on) {
    // Switches the agent only on a real change, since the states ask for this on every update.
    if (navMesh && navMesh->enabled() != on) navMesh->SetEnabled(on);
}

void BaseAI::SetAnimState(Clip clip) {
    // The clip's number is what the animator receives, so reordering Clip would play other
    // animations. None leaves the animator as it is.
    if (ani && clip != Clip::None) ani->SetInteger("State", static_cast<int>(clip));
}

void BaseAI::RunStateDefaults(State s) {
    switch (s) {
        case State::Idle:
        case State::Attack:
        case State::Scream:
        case State::Targeting:
            SetAgent(false);
            LockToTarget();
            break;
        case State::Hunt:
            SetAgent(true);
            if (navMesh && properties.target) (void)navMesh->SetDestination(properties.target->position());
            break;
        case State::Stunning:
        case State::ReceiveImpact: SetAgent(false); break;
        // Turns toward the target but leaves the agent as it was.
        case State::Spawn: LockToTarget(); break;
        case State::Goleft:
        case State::GoRight: {
            LockToTarget();
            SetAgent(true);
            const engine::Vector3 side = transform()->right();
            const engine::Vector3 at = transform()->position();
            // The goal is one unit to the side and moves along each update; as the enemy also
            // keeps turning to its target, it circles it.
            if (navMesh) (void)navMesh->SetDestination(s == State::Goleft ? at + side : at - side);
            break;
        }
        case State::Dead:
            SetAgent(false);
            if (cc) cc->SetEnabled(false);
            break;
    }
}

// Applies the damage, then shows it with an effect and a number. Death is not decided here: Update
// notices the spent health.
void BaseAI::TakeDamage(int damage) {
    Character::TakeDamage(damage);
    const engine::Vector3 at = transform()->position();
    if (PrefabManager* pm = PrefabManager::instance.get()) {
        if (hitEffectIndex < 0 || static_cast<size_t>(hitEffectIndex) >= pm->hitEffects.size())
            WarnMissing("hitEffectIndex");
        else if (engine::GameObject* effect = pm->hitEffects[static_cast<size_t>(hitEffectIndex)].get())
            Instantiate(effect, at + properties.bloodVFX_offset, engine::Quaternion::identity());
        else
            pm->WarnMissing("hitEffects");
        if (engine::GameObject* text = pm->damageText.get()) {
            engine::GameObject* copy = Instantiate(text, at + damageNumber_Offset, engine::Quaternion::identity());
            if (auto* number = copy->GetComponent<Conbact::DamageNumber>()) number->Show(damage);
        } else {
            pm->WarnMissing("damageText");
        }
    }
    if (engine::Transform* p = HeroTransform()) properties.target = p;
    impactID = engine::Random::Range(0, 2);
    // Only a roll of 1 makes the enemy flinch, and this cuts short whatever state it was in.
    if (impactID == 1) SetAIstate(State::ReceiveImpact);
    FlashOnImpact();
}

void BaseAI::FlashOnImpact() {
    // FlashSequence uses the material without a check, so it must not start without one.
    if (cacheMat) StartCoroutine(FlashSequence());
}

engine::Coroutine BaseAI::FlashSequence() {
    cacheMat->SetInt(engine::ShaderProperty::kHitFlash, 1);
    co_await waitImpactTime;
    cacheMat->SetInt(engine::ShaderProperty::kHitFlash, 0);
}

void BaseAI::StartExitSlide() { StartCoroutine(ExitSlide()); }

engine::Coroutine BaseAI::ExitSlide() {
    co_await waitSlideTime;
    SetAIstate(State::Idle);
}

void BaseAI::PlayDeadSFX() {
    if (deadSFXplay) return;
    PlayOnce(deadSFX);
    deadSFXplay = true;
}

void BaseAI::PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void BaseAI::SpawnCoins() {
    PrefabManager* pm = PrefabManager::instance.get();
    engine::GameObject* coin = pm ? pm->coin.get() : nullptr;
    if (!coin) {
        if (pm) pm->WarnMissing("coin");
        return;
    }
    const engine::Vector3 at = transform()->position();
    const int n = engine::Random::Range(3, 5);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* copy = Utilities::TakeOut(*coin, at, engine::Quaternion::identity());
        const float a = static_cast<float>(engine::Random::Range(-2, 2));
        const float b = static_cast<float>(engine::Random::Range(-2, 2));
        // Coins scatter by whole units around the body and slightly above it: from (10, 0, 5) with
        // offsets -1 and 1, a coin lands at (9, 0.4, 6).
        copy->transform()->SetPosition({at.x + a, at.y + 0.4f, at.z + b});
    }
}

void BaseAI::RemoveFromSpawned() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    auto& list = gm->spawnedEnemies;
    engine::GameObject* self = gameObject();
    auto it = std::find_if(list.begin(), list.end(), [self](const auto& r) { return r.get() == self; });
    // Finding nothing is normal: standing enemies were never listed, and a killed one comes here
    // again on later updates.
    if (it != list.end()) list.erase(it);
}

bool BaseAI::EnterDeadWhenKilled() {
    if (baseProperties.health > 0) return false;
    RemoveFromSpawned();
    SetAIstate(State::Dead);
    return true;
}

// An arena enemy counts for the arena even if it is also standalone; a merely standalone one
// counts nowhere, and the rest count for the current wave.
void BaseAI::NotifyWaveOrArena() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    engine::Object* counter = arenaBaseAI  ? gm->arenaWave.object()
                              : standalone ? nullptr
                                           : gm->currentWaveEvent.object();
    if (auto* deaths = dynamic_cast<Managers::DeathCounter*>(counter)) deaths->CountDeath(this);
}

void BaseAI::ExitSpawnEvent() { SetAIstate(State::Idle); }

void BaseAI::ExitDamageEvent() {
    if (damageZone)
        damageZone->gameObject()->SetActive(true);
    else
        WarnMissing("damageZone");
}

void BaseAI::ExitAttackEvent() {
    SetAIstate(State::Idle);
    // The pause before the next attack starts when the attack ends, not when it begins.
    SetAttackDelay(true);
}

void BaseAI::ExitImpactEvent() {
    SetAIstate(State::Idle);
    targeting = false;
}

void BaseAI::ExitDeadDuration() { isDead = true; }

void BaseAI::ExitDeadEvent() {
    GameManager* gm = GameManager::instance.get();
    const DeathRules& rules = Kind().death();
    // While a boss is present its helpers only lower its count: they give no coins, no experience
    // and no wave or arena death.
    if (BossBaseAI* boss = gm ? gm->boss.get() : nullptr) {
        boss->RemoveEnemyCount();
        if (rules.leavesBossList) {
            auto& list = boss->spawnedAI;
            auto it = std::find_if(list.begin(), list.end(), [this](const auto& r) { return r.get() == this; });
            if (it != list.end()) list.erase(it);
        }
    } else {
        if (!standing || rules.standingDropsCoins) SpawnCoins();
        NotifyWaveOrArena();
        const bool fromWave = !arenaBaseAI && !standalone;
        // Where expOnlyFromWaves is set, arena and standalone enemies give no experience;
        // otherwise all of them do.
        if (fromWave || !rules.expOnlyFromWaves)
            if (Player* hero = GameManager::LevelHero()) hero->CollectExp(properties.expToPlayer);
    }
    // Runs before Destroy, so the kind's own ending can still use the object.
    OnDeathEnd();
    Destroy(gameObject());
}

}  // namespace Halvex::v1::AI
