#pragma once
// The endless challenge arena. A countdown of ten units, one sixtieth per physics step (600 steps
// between waves), announces "Wave <n> begin !"; then one random enemy a second is spawned at a
// random spawn point, up to `maxCount`, each dealing 5 × the wave number. When the last one of
// the wave is dead the next countdown starts; the three progress icons fill, one per finished
// wave, and after every third wave the exit gate shows until the next wave begins. While the
// countdown nears its end the arena's centre glows; the battle music swells during waves.
//
// Arena enemies report through GameManager::arenaWave (CountDeath).
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ShaderProperties.h"
#include "game/managers/DeathCounter.h"

namespace Halvex::v1::AI {
class BaseAI;
}

namespace Halvex::v1::Events {

class ArenaWave : public Managers::DeathCounter {
    HALVEX_TYPE(ArenaWave)
public:
    static constexpr float kCountdown = 10;  // units; one sixtieth per physics step
    static constexpr float kCountdownStep = 0.016666668f;
    static constexpr float kGlowMax = 1.3f;
    static constexpr float kGlowRise = 0.8f;  // Lerp factor per second of step time
    static constexpr float kGlowFall = 3.0f;
    static constexpr float kMusicRise = 0.001f;  // per physics step
    static constexpr float kMusicFall = 0.007f;
    static constexpr int kDamagePerWave = 5;
    static constexpr int kWavesPerGate = 3;
    static constexpr float kSpawnInterval = 1.0f;     // seconds
    static constexpr float kAnnouncementTime = 2.0f;  // seconds
    static constexpr const char* kGlowProperty = engine::ShaderProperty::kGlow;

    struct Enemy {
        HALVEX_RECORD(Enemy)
        engine::Ref<AI::BaseAI> baseAI;  // template

        // Creates the enemy at `spawnPoint`, marked as the arena's, dealing `baseDamage`; its
        // health is the template's. Null without a template or point (reported at start).
        AI::BaseAI* SpawnAI(engine::Transform* spawnPoint, int baseDamage) const;
    };

    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    std::vector<Enemy> enemies;
    int maxCount = 0;         // enemies spawned per wave
    int spawnedCount = 0;     // arena enemies alive in the current wave
    int maxSpawnedCount = 0;  // enemies spawned so far in the current wave
    float counter = kCountdown;
    engine::Ref<engine::MeshRenderer> mr;  // its first material glows
    engine::Ref<engine::GameObject> gate;
    int count = 0;                                 // waves finished since the gate was last shown, 0..2
    engine::Ref<engine::AudioSource> battleSound;  // already playing; only its volume is driven

    // An arena enemy has died.
    void CheckNextWave();
    void CountDeath(AI::BaseAI*) override { CheckNextWave(); }
    // One random enemy at a random spawn point; null when the pick is broken scene data.
    AI::BaseAI* Spawn();
    int WaveIndex() const { return waveIndex; }
    bool WaveBegin() const { return waveBegin; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Coroutine SpawnEnemy();
    engine::Coroutine HideWaveCountUI();
    void ResetIcons();

    engine::WaitForSeconds waitTime{kSpawnInterval};
    int waveIndex = 1;   // the current or next wave
    float v = 0;         // glow read this step
    int imageIndex = 3;  // one past the next progress icon to mark
    float audioThreadhold = 0;
    bool waveBegin = false;
};

}  // namespace Halvex::v1::Events
