#include "game/events/WaveEvent.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/ai/BaseAI.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/MusicBlend.h"
#include "game/managers/UIRecords.h"

namespace Halvex::v1::Events {

using AI::BaseAI;
using Managers::GameManager;

HALVEX_REGISTER_RECORD(WaveEvent::Enemy, "WaveEvent.Enemy") {
    HALVEX_FIELDS(prefab, baseDamage, health, spawnPoint, spawnEffect);
}

HALVEX_REGISTER_RECORD(WaveEvent::Wave, "WaveEvent.Wave") {
    HALVEX_FIELDS(enemies, enemiesIndex, spawnedEnemy, spawnedEnemies);
}

// `currentWave` points into `waves` and is dumped as `waveIndex`.
HALVEX_REGISTER(WaveEvent, Managers::DeathCounter) {
    HALVEX_FIELDS(waves, spawnDelayTime, waveBlocker, lastEnemies, waveIndex, triggered, gManager, battleAudio,
                  calmMusic, audioThreadhold, endWave);
    HALVEX_METHODS(ActivateWave);
}

BaseAI* WaveEvent::Enemy::SpawnEnemy() const {
    if (!prefab || !spawnPoint) return nullptr;  // reported when the zone started
    BaseAI* ai =
        Instantiate(prefab->gameObject(), spawnPoint->position(), spawnPoint->rotation())->GetComponent<BaseAI>();
    ai->baseProperties.damage = baseDamage;
    ai->baseProperties.health = static_cast<float>(health);
    if (Characters::Player* hero = GameManager::LevelHero()) ai->properties.target = hero->transform();
    GameManager* gm = GameManager::instance.get();
    if (gm) gm->spawnedEnemies.emplace_back(ai->gameObject());
    ai->gameObject()->name = "Enemy" + std::to_string(engine::Random::Range(0, 999999999));
    if (spawnEffect) Instantiate(spawnEffect.get(), spawnPoint->position(), spawnEffect->transform()->rotation());
    // A record does not know which zone owns it, so the enemy is listed through the level's
    // current zone. CheckNextWave ignores enemies missing from that list, which is why
    // OnTriggerEnter registers the zone before it schedules any spawn.
    if (WaveEvent* zone = gm ? gm->currentWaveEvent.get() : nullptr)
        if (zone->currentWave) zone->currentWave->spawnedEnemies.emplace_back(ai);
    return ai;
}

void WaveEvent::Start() {
    gManager = GameManager::instance;
    const std::string& zone = gameObject()->name;
    if (waves.empty()) engine::Debug::LogWarning(zone + ": a wave zone without waves never ends");
    for (size_t w = 0; w < waves.size(); ++w) {
        for (size_t e = 0; e < waves[w].enemies.size(); ++e) {
            const Enemy& enemy = waves[w].enemies[e];
            const std::string where = zone + ": waves[" + std::to_string(w) + "].enemies[" + std::to_string(e) + "]";
            if (!enemy.prefab)
                engine::Debug::LogWarning(where + ".prefab is missing; that enemy is skipped");
            else if (enemy.prefab->standalone)
                engine::Debug::LogWarning(where + ".prefab is standalone; its death will not count for the wave");
            if (!enemy.spawnPoint) engine::Debug::LogWarning(where + ".spawnPoint is missing; that enemy is skipped");
        }
    }
}

void WaveEvent::OnTriggerEnter(engine::Collider* other) {
    // The waves test also keeps the blocker from closing the way in a zone that has nothing to
    // spawn, and makes the indexing below valid.
    if (triggered || !other->gameObject()->CompareTag("Player") || waves.empty()) return;
    if (GameManager* gm = GameManager::instance.get()) gm->currentWaveEvent = this;
    triggered = true;
    currentWave = &waves[static_cast<size_t>(waveIndex)];
    // With a delay of 2, the first enemy comes two seconds after entry, while the blocker is shown
    // at once.
    Invoke("ActivateWave", spawnDelayTime);
    Managers::Show(waveBlocker, true);
}

void WaveEvent::ActivateWave() {
    if (!currentWave) return;
    // The wave is looked up at call time, not when the call was scheduled. Take a wave of three
    // with two spawned: killing one moves currentWave on, the pending call then spawns from the
    // new wave, and the third enemy of the old one is never made.
    Wave& wave = *currentWave;
    if (wave.enemiesIndex >= static_cast<int>(wave.enemies.size())) {
        // A second chain met a wave already spawned to its end: this chain stops here.
        if (ZoneCleared()) endWave = true;
        return;
    }
    // Only an enemy that was made counts as alive: a broken entry must not hold the wave open.
    if (wave.enemies[static_cast<size_t>(wave.enemiesIndex)].SpawnEnemy()) ++wave.spawnedEnemy;
    ++wave.enemiesIndex;
    if (wave.enemiesIndex < static_cast<int>(wave.enemies.size())) Invoke("ActivateWave", spawnDelayTime);
}

bool WaveEvent::Listed(const std::vector<engine::Ref<BaseAI>>& list, const BaseAI* baseAI) {
    return std::any_of(list.begin(), list.end(), [baseAI](const auto& r) { return r.get() == baseAI; });
}

// Removes the first match and does nothing when there is none. CheckNextWave relies on that for a
// carried enemy from an earlier wave, which is not in the current wave's list.
void WaveEvent::Forget(std::vector<engine::Ref<BaseAI>>& list, const BaseAI* baseAI) {
    auto it = std::find_if(list.begin(), list.end(), [baseAI](const auto& r) { return r.get() == baseAI; });
    if (it != list.end()) list.erase(it);
}

void WaveEvent::CheckNextWave(BaseAI* baseAI) {
    if (!currentWave) return;
    // Carried enemies are handled first and leave spawnedEnemy alone, because their wave has
    // already been handed over and must not advance waveIndex a second time.
    if (Listed(lastEnemies, baseAI)) {
        Forget(lastEnemies, baseAI);
        // A carried-over enemy stays listed with its wave while it lives; once dead it must not
        // be carried again or keep the zone from ending.
        Forget(currentWave->spawnedEnemies, baseAI);
        if (ZoneCleared()) endWave = true;
        return;
    }
    if (!Listed(currentWave->spawnedEnemies, baseAI)) {
        // Not one of this zone's enemies (a placed enemy left without its standalone flag):
        // counting it would hand a wave over early.
        engine::Debug::Log(gameObject()->name + ": ignored the death of an enemy that is not in its waves");
        return;
    }
    --currentWave->spawnedEnemy;
    Forget(currentWave->spawnedEnemies, baseAI);
    // In a wave of three, all spawned, the first death gives 2 and returns; the second gives 1 and
    // moves on. A wave of one goes straight to 0 and moves on too.
    if (currentWave->spawnedEnemy > 1) return;

    // In the last wave this can run again for enemies spawned after the handover, so waveIndex may
    // exceed the number of waves. Tests against the size therefore use "less than", not equality.
    ++waveIndex;
    for (const engine::Ref<BaseAI>& survivor : currentWave->spawnedEnemies) {
        // Empty references are passed over, and the Listed test keeps an enemy already carried
        // from being added twice.
        if (survivor && !Listed(lastEnemies, survivor.get())) {
            lastEnemies.push_back(survivor);
            break;
        }
    }
    if (waveIndex < static_cast<int>(waves.size())) {
        currentWave = &waves[static_cast<size_t>(waveIndex)];
        Invoke("ActivateWave", spawnDelayTime);
    } else if (ZoneCleared()) {
        // The last wave ran out with nobody to carry over (a wave of one, or every spawned enemy
        // killed before the next came): without this the blocker would close the level for good.
        endWave = true;
    }
}

bool WaveEvent::ZoneCleared() const {
    // While the last wave is being fought, waveIndex is still one below the size: with two waves
    // it must reach 2, which happens only when the second has thinned out as well.
    if (!lastEnemies.empty() || waveIndex < static_cast<int>(waves.size()) || !currentWave) return false;
    // The last wave can be thinned out before all its enemies have appeared, so pending spawns
    // keep the zone open.
    if (currentWave->enemiesIndex < static_cast<int>(currentWave->enemies.size())) return false;
    return std::none_of(currentWave->spawnedEnemies.begin(), currentWave->spawnedEnemies.end(),
                        [](const auto& r) { return static_cast<bool>(r); });
}

void WaveEvent::Update() {
    if (!triggered) return;
    if (endWave) {
        // From full volume this takes 143 frames (143 x 0.007 = 1.001). A fight that ended at 0.35
        // fades in 50.
        audioThreadhold -= kMusicFall;
        // The method carries on after the switch-off, so the final blend is still made with the
        // value clamped to 0.
        if (audioThreadhold <= 0) gameObject()->SetActive(false);
    } else {
        audioThreadhold += kMusicRise;
    }
    // Unclamped, a long fight would push the value past 1 and delay the audible fade by the
    // excess.
    audioThreadhold = engine::Mathf::Clamp01(audioThreadhold);
    Managers::BlendMusic(battleAudio.get(), calmMusic.get(), calmVolume, audioThreadhold);
}

}  // namespace Halvex::v1::Events
