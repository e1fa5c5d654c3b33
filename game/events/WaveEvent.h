#pragma once
// A fight zone of a story level. The hero walking into its trigger shows the blocker that closes
// the way, fades the battle music in, and spawns the zone's waves one enemy at a time, each at its
// own spawn point, `spawnDelayTime` seconds apart. The next wave starts as soon as only one enemy
// of the current wave is left: that enemy is carried over into `lastEnemies`. When every wave has
// been spawned and no enemy of the zone is left, the music fades out and the zone switches its
// own object off; content places the blocker under it, so the way opens with it.
//
// Dying enemies of the zone report through GameManager::currentWaveEvent (CountDeath).
#include <vector>

#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "game/managers/DeathCounter.h"

namespace Halvex::v1::AI {
class BaseAI;
}
namespace Halvex::v1::Managers {
class GameManager;
}

namespace Halvex::v1::Events {

class WaveEvent : public Managers::DeathCounter {
    HALVEX_TYPE(WaveEvent)
public:
    // Per frame, not per second: about 17 s to full volume and 2.4 s to silence at 60 fps.
    static constexpr float kMusicRise = 0.001f;
    static constexpr float kMusicFall = 0.007f;

    struct Enemy {
        HALVEX_RECORD(Enemy)
        engine::Ref<AI::BaseAI> prefab;  // a template whose standalone flag is off
        int baseDamage = 0;
        int health = 0;
        engine::Ref<engine::Transform> spawnPoint;
        engine::Ref<engine::GameObject> spawnEffect;  // optional

        // Creates the enemy at its spawn point, hands it its damage, health and the hero as its
        // target, lists it with the level and with the zone's current wave. Null without a
        // template or spawn point (reported when the zone starts).
        AI::BaseAI* SpawnEnemy() const;
    };

    struct Wave {
        HALVEX_RECORD(Wave)
        std::vector<Enemy> enemies;  // in spawn order
        int enemiesIndex = 0;        // next enemy to spawn
        int spawnedEnemy = 0;        // spawned and still alive
        std::vector<engine::Ref<AI::BaseAI>> spawnedEnemies;
    };

    std::vector<Wave> waves;                           // at least one
    float spawnDelayTime = 0;                          // seconds before a wave's first enemy and between two
    engine::Ref<engine::GameObject> waveBlocker;       // shown at the trigger, never hidden by the zone
    std::vector<engine::Ref<AI::BaseAI>> lastEnemies;  // carried over and still alive
    engine::Ref<engine::AudioSource> battleAudio;      // already playing; only its volume is driven
    engine::Ref<engine::AudioSource> calmMusic;        // the level's music, giving way to the battle's

    // Spawns the next enemy of whichever wave is current when it runs, and schedules itself
    // again while that wave has enemies left to spawn.
    void ActivateWave();
    // An enemy of this zone has died.
    void CheckNextWave(AI::BaseAI* baseAI);
    void CountDeath(AI::BaseAI* enemy) override { CheckNextWave(enemy); }

    bool IsTriggered() const { return triggered; }
    bool IsEnded() const { return endWave; }
    int WaveIndex() const { return waveIndex; }
    Wave* CurrentWave() { return currentWave; }

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    // Nothing is left of the zone: every wave started, the current one spawned to its end, and
    // no enemy of the zone alive.
    bool ZoneCleared() const;
    static bool Listed(const std::vector<engine::Ref<AI::BaseAI>>& list, const AI::BaseAI* baseAI);
    static void Forget(std::vector<engine::Ref<AI::BaseAI>>& list, const AI::BaseAI* baseAI);

    int waveIndex = 0;
    Wave* currentWave = nullptr;  // points into `waves`, which is not resized at run time
    bool triggered = false;
    engine::Ref<Managers::GameManager> gManager;
    float audioThreadhold = 0;  // music volume, 0..1
    float calmVolume = -1;      // calmMusic's own volume, read at the first step
    bool endWave = false;
};

}  // namespace Halvex::v1::Events
