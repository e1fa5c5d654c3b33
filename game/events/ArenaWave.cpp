/*
 * Runs the arena as a loop of countdown, wave and countdown. FixedUpdate counts down, fades the
 * glow and music, and starts the wave when the counter runs out. SpawnEnemy then restarts itself
 * at intervals until the wave's quota is used, and CheckNextWave takes one enemy off the count at
 * each call, preparing the next wave when none is left. The loop turns on `counter`: CheckNextWave
 * refills it, which sets FixedUpdate counting again.
 */
#include "game/events/ArenaWave.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/media/Material.h"
#include "game/ai/BaseAI.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

using AI::BaseAI;
using Managers::GameManager;
using Managers::UIManager;

HALVEX_REGISTER_RECORD(ArenaWave::Enemy, "ArenaWave.Enemy") { t.Field("baseAI", &ArenaWave::Enemy::baseAI); }

// `waitTime` is a timer rebuilt at start, not data.
HALVEX_REGISTER(ArenaWave, Managers::DeathCounter) {
    HALVEX_FIELDS(spawnPoints, enemies, maxCount, spawnedCount, maxSpawnedCount, waveIndex, counter, mr, v, gate, count,
                  imageIndex, battleSound, audioThreadhold, waveBegin);
    HALVEX_METHODS(CheckNextWave);
}

BaseAI* ArenaWave::Enemy::SpawnAI(engine::Transform* spawnPoint, int baseDamage) const {
    if (!baseAI || !spawnPoint) return nullptr;  // reported when the arena started
    BaseAI* ai =
        Instantiate(baseAI->gameObject(), spawnPoint->position(), spawnPoint->rotation())->GetComponent<BaseAI>();
    // Set on the new copy, so the template keeps its own values.
    ai->arenaBaseAI = true;
    ai->baseProperties.damage = baseDamage;
    // The random number makes equal names unlikely, not impossible.
    ai->gameObject()->name = "Enemy" + std::to_string(engine::Random::Range(0, 999999999));
    return ai;
}

void ArenaWave::Start() {
    if (UIManager* ui = UIManager::instance.get()) {
        Managers::Show(ui->waveUI.UI, true);
        Managers::Show(ui->mainMenuUI.simpleLoading, false);
    }
    if (GameManager* gm = GameManager::instance.get()) gm->arenaWave = this;
    waitTime = engine::WaitForSeconds(kSpawnInterval);
    ResetIcons();
    const std::string& arena = gameObject()->name;
    // Setup gaps are reported once here, so Spawn and SpawnAI can return null without logging at
    // every attempt.
    if (enemies.empty() || spawnPoints.empty())
        engine::Debug::LogWarning(arena + ": an arena without enemy templates or spawn points spawns nothing");
    for (size_t i = 0; i < enemies.size(); ++i)
        if (!enemies[i].baseAI)
            engine::Debug::LogWarning(arena + ": enemies[" + std::to_string(i) +
                                      "].baseAI is missing; picking it spawns nothing");
    for (size_t i = 0; i < spawnPoints.size(); ++i)
        if (!spawnPoints[i])
            engine::Debug::LogWarning(arena + ": spawnPoints[" + std::to_string(i) +
                                      "] is missing; picking it spawns nothing");
}

void ArenaWave::ResetIcons() {
    UIManager* ui = UIManager::instance.get();
    if (!ui || ui->waveUI.icons.empty()) return;
    for (const Managers::ImageRef& image : ui->waveUI.waveRemainIcons)
        if (image) image->sprite = ui->waveUI.icons[0];
}

void ArenaWave::FixedUpdate() {
    std::shared_ptr<engine::Material> glow = mr ? mr->material() : nullptr;
    // Both fades below start from the value read here, not from the one written last step.
    if (glow) v = glow->GetFloat(kGlowProperty);
    const float dt = engine::Time::deltaTime();
    // The cast drops the fraction, so the glow starts to rise as soon as the counter falls below
    // 5.
    if (static_cast<int>(counter) <= 4 && glow)
        glow->SetFloat(kGlowProperty, engine::Mathf::Lerp(v, kGlowMax, dt * kGlowRise));

    // The volume moves by a fixed amount per step, up during a wave and down between waves, held
    // within 0 and 1.
    audioThreadhold = engine::Mathf::Clamp01(audioThreadhold + (waveBegin ? kMusicRise : -kMusicFall));
    if (battleSound) battleSound->volume = audioThreadhold;

    // The counter stays here for the whole wave, so the start code below runs once per countdown.
    // The gate shown by CheckNextWave is hidden from the first step after the countdown ends.
    if (counter <= 0) {
        if (glow) glow->SetFloat(kGlowProperty, engine::Mathf::Lerp(v, 0, dt * kGlowFall));
        Managers::Show(gate, false);
        return;
    }
    counter -= kCountdownStep;
    if (counter > 0) return;

    if (UIManager* ui = UIManager::instance.get()) {
        Managers::Show(ui->waveUI.waveCountUI, true);
        Managers::SetText(ui->waveUI.waveCount, "Wave " + std::to_string(waveIndex) + " begin !");
    }
    waveBegin = true;
    // A coroutine of its own, so the announcement's wait does not hold up the spawning.
    StartCoroutine(HideWaveCountUI());
    StartCoroutine(SpawnEnemy());
}

engine::Coroutine ArenaWave::HideWaveCountUI() {
    co_await engine::WaitForSeconds(kAnnouncementTime);
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->waveUI.waveCountUI, false);
}

engine::Coroutine ArenaWave::SpawnEnemy() {
    co_await waitTime;
    // `maxSpawnedCount` counts attempts in this wave and `spawnedCount` the enemies still to be
    // beaten. With a `maxCount` of 3, the fourth wake-up ends the chain.
    if (maxSpawnedCount >= maxCount) co_return;
    // Counted before the attempt, so a failed spawn also uses up its place and the chain still
    // comes to an end.
    ++maxSpawnedCount;
    ++spawnedCount;
    StartCoroutine(SpawnEnemy());
    // An enemy that could not be made must not hold the wave open.
    if (!Spawn()) --spawnedCount;
}

BaseAI* ArenaWave::Spawn() {
    if (enemies.empty() || spawnPoints.empty()) return nullptr;
    const Enemy& enemy = enemies[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(enemies.size())))];
    engine::Transform* point =
        spawnPoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spawnPoints.size())))].get();
    // Damage grows in a straight line with the wave: wave 3 deals three times `kDamagePerWave`.
    return enemy.SpawnAI(point, waveIndex * kDamagePerWave);
}

void ArenaWave::CheckNextWave() {
    if (--spawnedCount > 0) return;
    waveBegin = false;
    spawnedCount = 0;
    maxSpawnedCount = 0;
    ++waveIndex;
    // Lifts the counter above zero again, which takes FixedUpdate out of its waiting branch.
    counter = kCountdown;
    ++count;
    UIManager* ui = UIManager::instance.get();
    // Icons change from the highest index down: after a reset to 3, the next three waves change
    // icons 2, 1 and 0.
    --imageIndex;
    if (ui && imageIndex >= 0 && static_cast<size_t>(imageIndex) < ui->waveUI.waveRemainIcons.size() &&
        ui->waveUI.icons.size() > 1)
        if (engine::Image* icon = ui->waveUI.waveRemainIcons[static_cast<size_t>(imageIndex)].get())
            icon->sprite = ui->waveUI.icons[1];
    // Comes after the icon change, so the reset also restores the icon that this wave has just
    // switched.
    if (count == kWavesPerGate) {
        Managers::Show(gate, true);
        count = 0;
        ResetIcons();
        // One above the next icon to change, because the index is lowered before it is used.
        imageIndex = 3;
    }
}

}  // namespace Halvex::v1::Events
