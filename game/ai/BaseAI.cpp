#include "game/ai/BaseAI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/ai/BossBaseAI.h"
#include "game/ai/GirlAI.h"
#include "game/ai/HealthBar.h"
#include "game/characters/Player.h"
#include "game/combat/DamageNumber.h"
#include "game/events/ArenaWave.h"
#include "game/events/WaveEvent.h"
#include "game/managers/GameManager.h"
#include "game/managers/PrefabManager.h"

namespace Halvex::v1::AI {

using Characters::Player;
using Managers::GameManager;
using Managers::PrefabManager;

namespace {

const char* const kFlashProperty = "Boolean_CEB44F91";
const char* const kDissolveProperty = "Vector1_78B99D2";

Player* LevelPlayer() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->player.get() : nullptr;
}

engine::Transform* PlayerTransform() {
    Player* p = LevelPlayer();
    return p ? p->transform() : nullptr;
}

}  // namespace

HALVEX_REGISTER_RECORD(BaseAI::Properties, "BaseAI.Properties") {
    t.Field("expToPlayer", &BaseAI::Properties::expToPlayer);
    t.Field("attackDistance", &BaseAI::Properties::attackDistance);
    t.Field("attackDelayDuration", &BaseAI::Properties::attackDelayDuration);
    t.Field("bloodVFX_offset", &BaseAI::Properties::bloodVFX_offset);
    t.Field("target", &BaseAI::Properties::target);
}

// The two waits are timers rebuilt at start, not data, and are left out of the registry.
HALVEX_REGISTER(BaseAI, Characters::Character) {
    t.Field("properties", &BaseAI::properties);
    t.Field("healthBar", &BaseAI::healthBar);
    t.Field("hitEffectIndex", &BaseAI::hitEffectIndex);
    t.Field("standalone", &BaseAI::standalone);
    t.Field("standing", &BaseAI::standing);
    t.Field("arenaBaseAI", &BaseAI::arenaBaseAI);
    t.Field("ani", &BaseAI::ani);
    t.Field("navMesh", &BaseAI::navMesh);
    t.Field("cc", &BaseAI::cc);
    t.Field("state", &BaseAI::state);
    t.Field("attackDelay", &BaseAI::attackDelay);
    t.Field("targeting", &BaseAI::targeting);
    t.Field("isDead", &BaseAI::isDead);
    t.Field("deadSFXplay", &BaseAI::deadSFXplay);
    t.Field("deadSFX", &BaseAI::deadSFX);
    t.Field("damageNumber_Offset", &BaseAI::damageNumber_Offset);
    t.Field("impactID", &BaseAI::impactID);
    t.Field("locationID", &BaseAI::locationID);
    t.Field("attackDelayCounter", &BaseAI::attackDelayCounter);
    t.Field("LookPosToTarget", &BaseAI::LookPosToTarget);
    t.Field("lookRotation", &BaseAI::lookRotation);
    t.Field("dissolveValue", &BaseAI::dissolveValue);
    t.Field("audioSource", &BaseAI::audioSource);
    t.Field("curMaterial", &BaseAI::curMaterial);
    t.Field("ren", &BaseAI::ren);
    t.Field("cacheMat", &BaseAI::cacheMat);
    t.Field("maxHealth", &BaseAI::maxHealth);
    t.Field("targetID", &BaseAI::targetID);
    t.Method("TakeDamage", &BaseAI::TakeDamage);
    t.Method("PlayDeadSFX", &BaseAI::PlayDeadSFX);
    t.Method("StartExitSlide", &BaseAI::StartExitSlide);
    t.Method("FlashOnImpact", &BaseAI::FlashOnImpact);
}

float BaseAI::DistanceToTarget() const {
    engine::Transform* t = properties.target.get();
    if (!t) return 0;
    return engine::Vector3::Distance(transform()->position(), t->position());
}

void BaseAI::InitBaseAI() {
    GameManager* gm = GameManager::instance.get();
    if (!standing && gm) gm->spawnedEnemies.emplace_back(gameObject());

    GirlAI* girl = gm ? gm->girlAI.get() : nullptr;
    if (girl && girl->AiActivate) {
        targetID = engine::Random::Range(1, 4);
        properties.target = targetID >= 2 ? girl->transform() : PlayerTransform();
    } else {
        properties.target = PlayerTransform();
    }

    ani = GetComponent<engine::Animator>();
    navMesh = GetComponent<engine::NavMeshAgent>();
    cc = GetComponent<engine::CharacterController>();
    audioSource = GetComponent<engine::AudioSource>();

    state = State::Spawn;

    if (curMaterial) cacheMat = curMaterial->Clone();
    if (cacheMat && ren) ren->SetMaterials({cacheMat});

    waitImpactTime = engine::WaitForSeconds(kFlashTime);
    waitSlideTime = engine::WaitForSeconds(kSlideTime);

    maxHealth = static_cast<int>(baseProperties.health);
}

void BaseAI::UpdateStates() {
    Player* player = LevelPlayer();
    if (player && (player->state == Player::State::Dead || player->state == Player::State::SpikeDead)) {
        state = State::Idle;
        SetAnimState(0);
        return;
    }

    if (HealthBar* bar = healthBar.get())
        bar->UpdateHealthbar(baseProperties.health, static_cast<float>(maxHealth) + kHealthBarSlack);

    if (state == State::Dead) {
        Invoke("PlayDeadSFX", kDeadSFXDelay);
        if (audioSource) audioSource->SetEnabled(true);
        if (HealthBar* bar = healthBar.get()) bar->gameObject()->SetActive(false);
        if (cc) cc->SetEnabled(false);
        if (isDead && cacheMat) {
            dissolveValue += kDissolveStep;
            cacheMat->SetFloat(kDissolveProperty, dissolveValue);
        }
    }

    if (attackDelay) {
        attackDelayCounter += kAttackDelayStep;
        if (attackDelayCounter > properties.attackDelayDuration) {
            attackDelayCounter = 0;
            attackDelay = false;
            if (targeting) state = State::Targeting;
        }
    }

    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->girlAI) properties.target = PlayerTransform();

    switch (state) {
        case State::Idle: IdleState(); break;
        case State::Hunt: HuntState(); break;
        case State::Attack: AttackState(); break;
        case State::ReceiveImpact: ReceiveImpactState(); break;
        case State::Scream: ScreamState(); break;
        case State::Spawn: SpawnState(); break;
        case State::Stunning: StunningState(); break;
        case State::Dead: DeadState(); break;
        case State::Goleft: GoLeftState(); break;
        case State::GoRight: GoRightState(); break;
        case State::Targeting: TargetingState(); break;
    }
}

void BaseAI::LockToTarget() {
    engine::Transform* t = properties.target.get();
    if (!t) return;
    LookPosToTarget = t->position() - transform()->position();
    lookRotation = engine::Quaternion::LookRotation(LookPosToTarget);
    // Only the turn about the vertical axis is kept: enemies never pitch or roll toward a target.
    lookRotation.x = 0;
    lookRotation.z = 0;
    lookRotation = lookRotation.normalized();
    transform()->SetRotation(engine::Quaternion::Slerp(transform()->rotation(), lookRotation,
                                                       engine::Time::deltaTime() * kTurnRate));
}

void BaseAI::SetAgent(bool on) {
    if (navMesh && navMesh->enabled() != on) navMesh->SetEnabled(on);
}

void BaseAI::SetAnimState(int value) {
    if (ani) ani->SetInteger("State", value);
}

void BaseAI::TargetingState() {
    SetAgent(false);
    LockToTarget();
}

void BaseAI::IdleState() {
    SetAgent(false);
    LockToTarget();
}

void BaseAI::HuntState() {
    SetAgent(true);
    if (navMesh && properties.target) navMesh->SetDestination(properties.target->position());
}

void BaseAI::StunningState() { SetAgent(false); }

void BaseAI::AttackState() {
    SetAgent(false);
    LockToTarget();
}

void BaseAI::ReceiveImpactState() { SetAgent(false); }

void BaseAI::ScreamState() {
    SetAgent(false);
    LockToTarget();
}

void BaseAI::SpawnState() { LockToTarget(); }

void BaseAI::GoLeftState() {
    LockToTarget();
    SetAgent(true);
    if (navMesh) navMesh->SetDestination(transform()->position() + transform()->right());
}

void BaseAI::GoRightState() {
    LockToTarget();
    SetAgent(true);
    if (navMesh) navMesh->SetDestination(transform()->position() - transform()->right());
}

void BaseAI::DeadState() {
    SetAgent(false);
    if (cc) cc->SetEnabled(false);
}

void BaseAI::TakeDamage(int damage) {
    Character::TakeDamage(damage);
    const engine::Vector3 at = transform()->position();
    if (PrefabManager* pm = PrefabManager::instance.get()) {
        if (hitEffectIndex >= 0 && static_cast<size_t>(hitEffectIndex) < pm->hitEffects.size()) {
            if (engine::GameObject* effect = pm->hitEffects[static_cast<size_t>(hitEffectIndex)].get())
                Instantiate(effect, at + properties.bloodVFX_offset, engine::Quaternion::identity());
        }
        if (engine::GameObject* text = pm->damageText.get()) {
            engine::GameObject* copy = Instantiate(text, at + damageNumber_Offset, engine::Quaternion::identity());
            if (auto* number = copy->GetComponent<Conbact::DamageNumber>()) number->Show(damage);
        }
    }
    if (engine::Transform* p = PlayerTransform()) properties.target = p;
    impactID = engine::Random::Range(0, 2);
    if (impactID == 1) state = State::ReceiveImpact;
    FlashOnImpact();
}

void BaseAI::FlashOnImpact() {
    if (cacheMat) StartCoroutine(FlashSequence());
}

engine::Coroutine BaseAI::FlashSequence() {
    cacheMat->SetInt(kFlashProperty, 1);
    co_await waitImpactTime;
    cacheMat->SetInt(kFlashProperty, 0);
}

void BaseAI::StartExitSlide() { StartCoroutine(ExitSlide()); }

engine::Coroutine BaseAI::ExitSlide() {
    co_await waitSlideTime;
    state = State::Idle;
}

void BaseAI::PlayDeadSFX() {
    if (deadSFXplay) return;
    if (audioSource) audioSource->PlayOneShot(deadSFX);
    deadSFXplay = true;
}

void BaseAI::SpawnCoins() {
    PrefabManager* pm = PrefabManager::instance.get();
    engine::GameObject* coin = pm ? pm->coin.get() : nullptr;
    if (!coin) return;
    const engine::Vector3 at = transform()->position();
    const int n = engine::Random::Range(3, 5);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* copy = Instantiate(coin, at, engine::Quaternion::identity());
        const float a = static_cast<float>(engine::Random::Range(-2, 2));
        const float b = static_cast<float>(engine::Random::Range(-2, 2));
        copy->transform()->SetPosition({at.x + a, at.y + 0.4f, at.z + b});
    }
}

void BaseAI::RemoveFromSpawned() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    auto& list = gm->spawnedEnemies;
    engine::GameObject* self = gameObject();
    auto it = std::find_if(list.begin(), list.end(), [self](const auto& r) { return r.get() == self; });
    if (it != list.end()) list.erase(it);
}

bool BaseAI::EnterDeadWhenKilled() {
    if (baseProperties.health > 0) return false;
    RemoveFromSpawned();
    SetAIstate(State::Dead);
    return true;
}

void BaseAI::NotifyWaveOrArena() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (arenaBaseAI) {
        if (Events::ArenaWave* arena = gm->arenaWave.get()) arena->CheckNextWave();
    } else if (!standalone) {
        if (Events::WaveEvent* wave = gm->currentWaveEvent.get()) wave->CheckNextWave(this);
    }
}

}  // namespace Halvex::v1::AI
