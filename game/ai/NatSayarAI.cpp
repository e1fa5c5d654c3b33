/*
 * Runs the boss fight as a per-frame loop whose longer actions are ended by animation events and
 * timed coroutines. Update first plays the intro growth, then runs the state handlers and lets
 * Decide pick a state from the distance to target, which is the hero or, during a heal, a totem.
 * The events at the ends of the strike, summon and heal clips set canAttack, healing and miss, and
 * the next Decide reads the first two. StartInitial has to come first, because Update returns at
 * once until the intro coroutines have set initial and later ready.
 */
#include "game/ai/NatSayarAI.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/ShaderProperties.h"
#include "game/ai/BaseAI.h"
#include "game/ai/RitualTotem.h"
#include "game/characters/Player.h"
#include "game/combat/DamageZone.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::AI {

using Managers::GameManager;
using Managers::UIManager;

HALVEX_REGISTER(NatSayarAI, BossBaseAI) {
    HALVEX_FIELDS(attackDistance, attackWaitDuration, scaleState, sizeFactor, dz, target, distance, healDistance,
                  canAttack, attackID, initial, healing, miniEnemies, spawnPoints, particles, totems, currentTotem,
                  scale, animator, audioSource, playedScreamSFX, screamSFX, fallSFX, playedFallSFX, talkings, swordVFXA,
                  swordVFXB, blocker, healthPercentage, healthPercent, firstHit, bossCamera, playerCamera, lastPos,
                  hitPos, show, isDead, dissolveValue);
    HALVEX_METHODS(StartInitial, FirstHit, DoDamageEvent, ShowSwordEffect, ExitAttackEvent, SpawnEnemiesEvent,
                   ExitSpawnEvent, ExitHealing, ExitDeadDuration, DeadExitEvent);
}

engine::Transform* NatSayarAI::PlayerTransform() const {
    Characters::Player* p = GameManager::LevelHero();
    return p ? p->transform() : nullptr;
}

std::vector<RitualTotem*> NatSayarAI::StandingTotems() const {
    std::vector<RitualTotem*> out;
    for (const auto& t : totems)
        if (RitualTotem* totem = t.get()) out.push_back(totem);
    return out;
}

void NatSayarAI::Start() {
    InitAI();
    target = PlayerTransform();
    // A shorter list still runs, because SizeAt clamps the index: with two entries the first-totem
    // shot, which asks for entry 3, gets entry 1.
    if (sizeFactor.size() < 4)
        engine::Debug::LogWarning("NatSayarAI " + gameObject()->name + ": sizeFactor needs at least four entries");
}

engine::Vector3 NatSayarAI::SizeAt(int i) const {
    if (sizeFactor.empty()) return engine::Vector3::one();
    return sizeFactor[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(sizeFactor.size()) - 1))];
}

// Covers 0.8 % of the remaining way per call, so growth slows as it nears the goal: from size 1
// toward 3 the first step gives 1.016. The running size is kept in scale, which the fight's own
// scaling leaves alone, so the first-totem shot grows on from where the intro stopped.
void NatSayarAI::GrowToward(engine::Vector3 size) {
    scale = engine::Vector3::Slerp(scale, size, kGrowthFactor);
    transform()->SetLocalScale(scale);
}

void NatSayarAI::Update() {
    if (!initial && !ready) return;
    if (initial && !ready) {
        GrowToward(SizeAt(0));
        return;
    }
    UpdateStates();
    // During the first-totem shot the frame ends here, so Decide cannot walk the boss away from
    // its place before the camera.
    if (show) {
        GrowToward(SizeAt(3));
        return;
    }
    // The division comes first and drops the remainder: 30 percent of a maxHealth of 2550 gives 30
    // * 25 = 750 points.
    healthPercent = healthPercentage * (maxHealth / 100);
    // Below the threshold miss is worked out afresh each frame, so a false written by ExitHealing
    // or EndFirstHit lasts until the next frame while a totem stands. The loss of the last totem
    // makes the boss vulnerable again.
    if (baseProperties.health < static_cast<float>(healthPercent)) miss = !StandingTotems().empty();
    if (baseProperties.health <= 0) {
        SetAIState(State::Dead);
        ShowBossBar(false);
        // The fade waits for ExitDeadDuration to set isDead. From the default -1, dissolveValue
        // reaches about 0 after 20 frames.
        if (isDead && cacheMat) {
            dissolveValue += kDissolveStep;
            cacheMat->SetFloat(engine::ShaderProperty::kDissolve, dissolveValue);
        }
        return;
    }
    if (UIManager* ui = UIManager::instance.get()) {
        if (ui->gameUI.bossUIImage) ui->gameUI.bossUIImage->sprite = ui->gameUI.natSayarBossUI;
        if (maxHealth > 0)
            Managers::SetFill(ui->gameUI.bossHealthbar, baseProperties.health / static_cast<float>(maxHealth));
    }
    // In the fight the size is set outright instead of eased. Size step 1 shows entry 0, the same
    // size the intro grew toward.
    transform()->SetLocalScale(SizeAt(scaleState - 1));
    Decide();
}

void NatSayarAI::Decide() {
    engine::Transform* t = target.get();
    if (!t) {
        target = PlayerTransform();  // a hero that respawned is a new object
        return;
    }
    distance = engine::Vector3::Distance(transform()->position(), t->position());
    const State s = AIState();
    // The heal is tested before the attack, so a totem in reach is not taken for something to
    // strike. With healDistance 6 and a totem 5 units away the boss heals, whatever attackDistance
    // is.
    if (distance < healDistance && healing) {
        SetAIState(State::Healing);
    } else if (distance < attackDistance) {
        // With canAttack off the boss stands idle beside its target, but a running summon or heal
        // is left alone until its own event ends it.
        if (canAttack)
            SetAIState(State::Attack);
        else if (s != State::SpawnningMiniEnemy && s != State::Healing)
            SetAIState(State::Idle);
    } else {
        if (healing) {
            // On its way to a totem: the boss and that totem are out of reach, the poison rests.
            if (RitualTotem* totem = currentTotem.get()) totem->miss = true;
            miss = true;
            Shield(true);
            for (RitualTotem* totem : StandingTotems()) totem->ToggleToxic(false);
        }
        // A strike or summon is not broken off when the hero steps out of reach, because
        // ExitAttackEvent or ExitSpawnEvent must still come to move the fight on.
        if (s != State::Attack && s != State::SpawnningMiniEnemy) SetAIState(State::Hunting);
    }
}

void NatSayarAI::TakeDamage(int damage) { BossBaseAI::TakeDamage(damage * scaleState); }

int NatSayarAI::ClipOf(State s) const {
    static constexpr ClipRow<Anim> kClips[] = {{State::Idle, Anim::Idle},
                                               {State::Hunting, Anim::Walk},
                                               {State::SpawnningMiniEnemy, Anim::Summon},
                                               {State::Healing, Anim::Heal},
                                               {State::Dead, Anim::Dead}};
    // The attack shows the strike in attackID (SlashA or SlashB).
    return s == State::Attack ? attackID : Lookup(kClips, s);
}

void NatSayarAI::HuntingState() {
    BossBaseAI::HuntingState();
    // The goal is renewed on every call, since the hero moves and target can change to a totem.
    if (NavMesh() && target) (void)NavMesh()->SetDestination(target->position());
}

void NatSayarAI::SpawnningMiniEmenyState() {
    BossBaseAI::SpawnningMiniEmenyState();
    // The handler runs again while the summon lasts, so this flag keeps the scream to one per
    // summon. ExitSpawnEvent clears it for the next.
    if (playedScreamSFX) return;
    playedScreamSFX = true;
    if (audioSource && screamSFX) audioSource->PlayOneShot(screamSFX);
}

void NatSayarAI::HealingState() {
    BossBaseAI::HealingState();
    canAttack = false;
    // Three standing totems give 60 health per call, one gives 20. Destroying totems during the
    // heal therefore weakens it at once, and with none left it adds nothing.
    baseProperties.health += kHealPerTotem * static_cast<float>(StandingTotems().size());
    if (RitualTotem* totem = currentTotem.get()) totem->miss = true;
    Shield(true);
    miss = true;
}

void NatSayarAI::DeadState() {
    BossBaseAI::DeadState();
    if (!playedFallSFX) {
        playedFallSFX = true;
        if (audioSource && fallSFX) audioSource->PlayOneShot(fallSFX);
    }
    // Minions still alive are brought down through their health. Entries whose minion is already
    // gone read as null and are skipped.
    for (const auto& e : spawnedAI)
        if (BaseAI* minion = e.get()) minion->baseProperties.health = -1;
}

void NatSayarAI::Shield(bool on) {
    for (RitualTotem* totem : StandingTotems())
        if (totem->shield) totem->shield->SetActive(on);
}

void NatSayarAI::SetAura(bool on) {
    for (const auto& p : particles)
        if (p) p->emission.enabled = on;
}

void NatSayarAI::SetPlayerMiss(bool on) {
    if (Characters::Player* p = GameManager::LevelHero()) p->miss = on;
}

void NatSayarAI::LookAtTarget() {
    engine::Transform* t = target.get();
    if (!t) return;
    engine::Quaternion q = engine::Quaternion::LookRotation(t->position() - transform()->position());
    // Dropping x and z and normalizing again leaves a turn about the vertical axis alone, so the
    // boss stays upright when its target stands higher or lower.
    q.x = 0;
    q.z = 0;
    transform()->SetRotation(q.normalized());
}

// --- intro ---

void NatSayarAI::StartInitial() { StartCoroutine(Initial()); }

engine::Coroutine NatSayarAI::Initial() {
    co_await engine::WaitForSeconds(3);
    SetAura(true);
    // Both coroutines start together, so their waits of 1 s and 5 s count from the aura and not
    // from one another.
    StartCoroutine(CloseArena());
    StartCoroutine(BeginFight());
}

engine::Coroutine NatSayarAI::CloseArena() {
    co_await engine::WaitForSeconds(1);
    initial = true;
    if (blocker) blocker->SetActive(true);
}

engine::Coroutine NatSayarAI::BeginFight() {
    co_await engine::WaitForSeconds(5);
    initial = false;
    ready = true;
    SetAIState(State::SpawnningMiniEnemy);
    SetAura(false);
    StartCoroutine(VoiceLoop());
    ShowBossBar(true);
}

engine::Coroutine NatSayarAI::VoiceLoop() {
    for (;;) {
        co_await engine::WaitForSeconds(static_cast<float>(engine::Random::Range(10, 15)));
        // The wait stands before this test, so an empty list costs one wake-up per round. Tested
        // ahead of the wait, it would loop without ever yielding.
        if (talkings.empty()) continue;
        const auto& clip = talkings[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(talkings.size())))];
        if (audioSource && clip) audioSource->PlayOneShot(clip);
    }
}

// --- animation events ---

void NatSayarAI::DoDamageEvent() {
    if (dz) dz->gameObject()->SetActive(true);
}

void NatSayarAI::ShowSwordEffect() {
    if (attackID == 3 && swordVFXB) swordVFXB->gameObject()->SetActive(true);
    if (attackID == 2 && swordVFXA) swordVFXA->gameObject()->SetActive(true);
}

void NatSayarAI::ExitAttackEvent() {
    // Cleared before the change to Idle, because Decide would otherwise start the next strike on
    // the following frame and skip the pause in AfterAttack.
    canAttack = false;
    SetAIState(State::Idle);
    StartCoroutine(AfterAttack());
}

engine::Coroutine NatSayarAI::AfterAttack() {
    co_await engine::WaitForSeconds(attackWaitDuration);
    LookAtTarget();
    // With no minion left the turn goes to a summon. canAttack stays off until ExitSpawnEvent, and
    // no heal is rolled.
    if (spawnedEnemyCount <= 0) {
        SetAIState(State::SpawnningMiniEnemy);
        co_return;
    }
    // The upper bound is left out, so the roll is 1, 2 or 3 and a 2 asks for a heal.
    const int roll = engine::Random::Range(1, 4);
    healing = roll == 2;
    if (roll == 2) {
        const std::vector<RitualTotem*> standing = StandingTotems();
        if (!standing.empty()) {
            RitualTotem* totem =
                standing[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(standing.size())))];
            currentTotem = totem;
            // Making the totem the target is what sends the boss there: Decide measures and hunts
            // toward target. canAttack stays off for the whole walk and heal, until AfterHeal, and
            // attackID keeps its value.
            target = totem->transform();
            for (RitualTotem* t : standing) t->miss = true;
            co_return;
        }
        // No totem left to heal at: an ordinary attack turn.
        healing = false;
    }
    canAttack = true;
    SetAIState(State::Idle);
    attackID = NextAttack(attackID);
}

void NatSayarAI::SpawnEnemiesEvent() {
    if (miniEnemies.empty()) {
        engine::Debug::LogWarning("NatSayarAI " + gameObject()->name + ": no miniEnemies to summon");
        return;
    }
    for (const auto& point : spawnPoints) {
        if (!point) continue;
        BaseAI* prefab =
            miniEnemies[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(miniEnemies.size())))].get();
        if (!prefab) continue;
        // The stats go on the copy: the template is shared by every level of the run.
        BaseAI* minion = Instantiate(prefab, point->position(), point->rotation());
        minion->baseProperties.damage = kMinionDamage;
        minion->baseProperties.health = kMinionHealth;
        minion->properties.target = PlayerTransform();
        minion->gameObject()->name = "Enemy" + std::to_string(engine::Random::Range(0, 999999999));
        // AfterAttack summons again once this count is down to 0. Spawn points skipped above are
        // not counted, so they cannot hold the next summon back.
        spawnedEnemyCount += 1;
        spawnedAI.emplace_back(minion);
    }
}

void NatSayarAI::ExitSpawnEvent() {
    canAttack = true;
    SetAIState(State::Idle);
    // A summon advances the strike too: 2 becomes 3 and 3 becomes 2.
    attackID = NextAttack(attackID);
    playedScreamSFX = false;
}

void NatSayarAI::ExitHealing() {
    for (RitualTotem* t : StandingTotems()) t->miss = false;
    if (RitualTotem* totem = currentTotem.get()) totem->miss = false;
    miss = false;
    healing = false;
    SetAIState(State::Idle);
    // The hero must be the target again before canAttack returns in AfterHeal, or the boss would
    // strike at the totem.
    target = PlayerTransform();
    Shield(false);
    for (RitualTotem* t : StandingTotems()) t->ToggleToxic(true);
    StartCoroutine(AfterHeal());
}

engine::Coroutine NatSayarAI::AfterHeal() {
    co_await engine::WaitForSeconds(2);
    canAttack = true;
    LookAtTarget();
}

void NatSayarAI::ExitDeadDuration() { isDead = true; }

void NatSayarAI::DeadExitEvent() {
    if (Characters::Player* p = GameManager::LevelHero()) {
        p->CollectExp(kRewardExp);
        p->CollectCoin(kRewardCoin);
    }
    gameObject()->SetActive(false);
    if (blocker) blocker->SetActive(false);
    ShowBossBar(false);
}

// --- the first destroyed totem ---

void NatSayarAI::FirstHit() {
    firstHit = true;
    show = true;
    SetCamera(bossCamera, true);
    SetCamera(playerCamera, false);
    // Stored before the move to hitPos, because EndFirstHit puts the boss back here.
    lastPos = transform()->position();
    if (hitPos) transform()->SetPosition(hitPos->position());
    // The hero cannot see his surroundings while the boss camera is on, so he takes no hits until
    // EndFirstHit.
    SetPlayerMiss(true);
    ShowHUD(false);
    transform()->SetEulerAngles({0, -185, 0});
    SetAIState(State::Idle);
    StartCoroutine(EndFirstHit());
}

engine::Coroutine NatSayarAI::EndFirstHit() {
    co_await engine::WaitForSeconds(3);
    show = false;
    SetAIState(State::Idle);
    transform()->SetPosition(lastPos);
    SetCamera(bossCamera, false);
    SetCamera(playerCamera, true);
    SetPlayerMiss(false);
    ShowHUD(true);
    miss = false;
}

}  // namespace Halvex::v1::AI
