/*
 * Advances a boss by one frame and answers its hits, leaving the choice of the next state to the
 * individual fights. InitAI has to run first, because it fetches the animator and agent and
 * installs the materials the hit flash writes to. UpdateStates then brings health into range, runs
 * the handler of the current state, shows that state's clip and moves the music one step. Hits
 * arrive outside this sequence through TakeDamage or RemoveThreadHoldHealth, so health can lie
 * outside its range until the next UpdateStates.
 */
#include "game/ai/BossBaseAI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/ShaderProperties.h"
#include "game/ai/BaseAI.h"
#include "game/managers/MusicBlend.h"
#include "game/managers/PrefabManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::AI {

using Managers::PrefabManager;

HALVEX_REGISTER(BossBaseAI, Characters::Character) {
    HALVEX_FIELDS(maxHealth, bossName, ani, navMesh, state, spawnedEnemyCount, threadHoldHealth, curMaterial, ren,
                  cacheMat, ready, offset, hitIndex, spawnedAI, hit, drop, position, useSec, secondMaterial, flashID);
    HALVEX_METHODS(TakeDamage);
    HALVEX_FIELDS(fightMusic, calmMusic);
    HALVEX_METHODS(RemoveEnemyCount, RemoveThreadHoldHealth, FlashOnImpact);
}

void BossBaseAI::InitAI() {
    ani = GetComponent<engine::Animator>();
    navMesh = GetComponent<engine::NavMeshAgent>();
    // The flash sets a value on the material itself, so the boss works on a clone and leaves the
    // template unchanged. With useSec the clone sits in slot 1, so flashID must be 1 to flash it;
    // slot 0 is secondMaterial, which is not cloned here.
    if (curMaterial) cacheMat = curMaterial->Clone();
    if (cacheMat && ren) {
        if (useSec)
            ren->SetMaterials({secondMaterial, cacheMat});
        else
            ren->SetMaterials({cacheMat});
    }
    waitImpactTime = engine::WaitForSeconds(kFlashTime);
}

void BossBaseAI::UpdateStates() {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With maxHealth 100, a health of -20 becomes 0 and 130 becomes 100; a negative
    // maxHealth gives 0.
    baseProperties.health = std::clamp(baseProperties.health, 0.0f, static_cast<float>(std::max(maxHealth, 0)));
    switch (state) {
        case State::Intro: IntroState(); break;
        case State::Idle: IdleState(); break;
        case State::Fall: FallState(); break;
        case State::Stun: StunState(); break;
        case State::Getup: GetupState(); break;
        case State::Attack: AttackState(); break;
        case State::Hunting: HuntingState(); break;
        case State::SpawnningMiniEnemy: SpawnningMiniEmenyState(); break;
        case State::Dead: DeadState(); break;
        case State::Healing: HealingState(); break;
        case State::Jump: JumpState(); break;
    }
    // The state is read again after its handler, so a handler that changes it gets the new state's
    // clip in this frame, while the new state's own handler first runs in the next one.
    if (const int clip = ClipOf(state); clip != kNoClip) SetAnimState(StateAnimator(), clip);
    DriveMusic();
}

void BossBaseAI::DriveMusic() {
    if (!fightMusic) return;
    const float dt = engine::Time::deltaTime();
    // The level moves linearly with frame time and stops at 0 or 1. At 0.02 s per frame a swell
    // adds 0.01, reaching full level in about 100 frames, and a fade over 3 s takes about 150.
    SetMusicLevel(FightRuns() ? std::min(1.0f, musicLevel + dt / kMusicSwellSeconds)
                              : std::max(0.0f, musicLevel - dt / kMusicFadeSeconds));
}

void BossBaseAI::SetMusicLevel(float level) {
    musicLevel = level;
    Managers::BlendMusic(fightMusic.get(), calmMusic.get(), calmVolume, level);
}

// A boss taken out of the scene mid-fight leaves the level to its own music.
void BossBaseAI::OnDisable() {
    // The level drops to 0 in one step because the gradual fade advances only through
    // UpdateStates. A boss whose music never rose leaves both sources untouched.
    if (musicLevel > 0) SetMusicLevel(0);
}

int BossBaseAI::ClipOf(State) const { return kNoClip; }

void BossBaseAI::SetAgent(bool on) {
    // Handlers call this every frame, so the agent is written only when its enabled flag really
    // changes.
    if (navMesh && navMesh->enabled() != on) navMesh->SetEnabled(on);
}

void BossBaseAI::SetAnimState(engine::Animator* animator, int value) {
    if (animator) animator->SetInteger("State", value);
}

void BossBaseAI::JumpState() { SetAgent(false); }
void BossBaseAI::HealingState() { SetAgent(false); }
void BossBaseAI::SpawnningMiniEmenyState() { SetAgent(false); }
void BossBaseAI::HuntingState() { SetAgent(true); }
// The empty handlers leave the agent as the previous state left it: going from Hunting to Stun
// keeps it enabled unless the boss's override switches it off.
void BossBaseAI::DeadState() {}
void BossBaseAI::IntroState() {}
void BossBaseAI::IdleState() { SetAgent(false); }
void BossBaseAI::FallState() {}
void BossBaseAI::StunState() {}
void BossBaseAI::GetupState() {}
void BossBaseAI::AttackState() { SetAgent(false); }
void BossBaseAI::OnDamageReceive(int) {}

// The loss is applied first so that OnDamageReceive sees the reduced health. The reactions after
// it are unconditional, so even a hit that took nothing flashes and shows its effect.
void BossBaseAI::TakeDamage(int damage) {
    Character::TakeDamage(damage);
    FlashOnImpact();
    ShowHitEffect();
    OnDamageReceive(damage);
}

void BossBaseAI::RemoveEnemyCount() { spawnedEnemyCount -= 1; }

// Health is not touched, and the count does not stop at 0: further calls take it to -1 and below.
void BossBaseAI::RemoveThreadHoldHealth() {
    threadHoldHealth -= 1;
    FlashOnImpact();
    ShowHitEffect();
}

void BossBaseAI::ShowHitEffect() {
    PrefabManager* pm = PrefabManager::instance.get();
    if (!pm || hitIndex < 0 || static_cast<size_t>(hitIndex) >= pm->hitEffects.size()) return;
    if (engine::GameObject* effect = pm->hitEffects[static_cast<size_t>(hitIndex)].get())
        Instantiate(effect, transform()->position() + offset, engine::Quaternion::identity());
}

void BossBaseAI::FlashOnImpact() {
    if (!ren || flashID < 0) return;
    std::vector<std::shared_ptr<engine::Material>> slots = ren->materials();
    if (static_cast<size_t>(flashID) >= slots.size() || !slots[static_cast<size_t>(flashID)]) return;
    StartCoroutine(FlashSequence(slots[static_cast<size_t>(flashID)]));
}

// The material is taken by value so that the coroutine owns a reference across the wait; the
// caller's slot list is gone by the time the flag is cleared.
engine::Coroutine BossBaseAI::FlashSequence(std::shared_ptr<engine::Material> material) {
    material->SetInt(engine::ShaderProperty::kHitFlash, 1);
    co_await waitImpactTime;
    material->SetInt(engine::ShaderProperty::kHitFlash, 0);
}

void BossBaseAI::ShowHUD(bool shown) {
    if (Managers::UIManager* ui = Managers::UIManager::instance.get()) ui->ToggleInGameUI(shown);
}

void BossBaseAI::ShowBossBar(bool shown) {
    if (Managers::UIManager* ui = Managers::UIManager::instance.get()) Managers::Show(ui->gameUI.bossUI, shown);
}

void BossBaseAI::SetCamera(const engine::Ref<engine::Camera>& camera, bool on) {
    if (camera) camera->SetEnabled(on);
}

}  // namespace Halvex::v1::AI
