#pragma once
// The second boss. It never walks: it jumps along one of two paths of four waypoints, rains
// falling spikes on where the hero stands, and releases waves of creeps. Crossbows on its path
// wear down its threshold; at zero it falls back to the start of its path, lies stunned, then
// jumps in on a new path. It comes with a scripted intro (camera, two texts, song) and death
// (camera, end message, song, walking off).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "game/ai/BossBaseAI.h"

namespace Halvex::v1::Cameras {
class CameraLook;
}
namespace Halvex::v1::Managers {
class GameManager;
}

namespace Halvex::v1::AI {

class PayitAI : public BossBaseAI {
    HALVEX_TYPE(PayitAI)
public:
    // The values of its animator's "State" parameter.
    enum class Anim {
        Idle = 1,
        Jump = 2,
        Attack = 4,
        Stun = 5,
        Dead = 6,
        Hit = 15,
        IntroJump = 20,
        IntroWalk = 21,
        IntroIdle = 22,
        EndJump = 30,
        EndWalk = 31
    };

    // One creep of a wave.
    struct Creep {
        HALVEX_RECORD(Creep)
        engine::Ref<BaseAI> prefab;
        int baseDamage = 0;
        engine::Ref<engine::Transform> spawnPoint;
        engine::Ref<engine::GameObject> spawnEffect;  // optional template
    };

    static constexpr float kCreepInterval = 2;  // seconds between creeps of a wave
    static constexpr float kNextWaveDelay = 5;  // seconds after the last creep died
    static constexpr float kTurnRate = 0.9f;    // turning factor per second of frame time
    static constexpr float kPathStep = 1;       // world units per physics step along a path
    static constexpr float kIntroDrift = 0.1f;  // world units per physics step
    static constexpr float kDrift = 0.2f;
    static constexpr float kWalkOff = 0.3f;
    static constexpr float kFreshThreshold = 5;  // crossbow hits after each stun
    static constexpr float kIntroTextDelay = 4;  // seconds before the second intro text
    static constexpr float kDeathSceneDelay = 0.3f;
    static constexpr int kRewardExp = 200;
    static constexpr int kRewardCoin = 200;

    float attackDelay = 0;  // frames between two attack rolls
    engine::Ref<engine::GameObject> blocker;
    std::vector<Creep> creeps;         // one wave, in release order
    engine::Ref<engine::Camera> cam1;  // first-hit shot on path A
    engine::Ref<engine::Camera> cam2;  // ... on path B
    engine::Ref<engine::Camera> playerCam;
    bool hitFirst = false;
    bool hitting = false;    // the hit reaction plays
    bool moving = false;     // drifts every physics step while set
    bool startMove = false;  // the intro drift
    bool end = false;        // walks off after its death
    std::vector<engine::Ref<engine::Transform>> pathA;
    std::vector<engine::Ref<engine::Transform>> pathB;
    int pathID = 0;  // current waypoint, 0..3
    float distanceFromPath = 0;
    bool followPath = false;  // a jump carries the boss along its path
    bool ready = false;       // the fight runs (this class's own flag)
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<std::shared_ptr<engine::AudioClip>> talkings;
    engine::Ref<engine::Camera> introCamera;
    engine::Ref<engine::Camera> deadcamera;
    engine::Ref<engine::Transform> deadPosition;
    std::string intro1;
    std::string intro2;
    std::string endMessage;
    std::shared_ptr<engine::AudioClip> introSong;
    std::shared_ptr<engine::AudioClip> endSong;

    int AttackID() const { return attackID; }
    int AttackCounter() const { return attackCounter; }
    int SpawnedCreep() const { return spawnedcreep; }
    const std::vector<engine::Ref<engine::Transform>>& SelectedPath() const { return selectedPath; }

    void DeadState() override;
    // Death check after every hit.
    void OnDamageReceive(int damage) override;
    // A creep died; the last one starts a new wave 5 s later.
    void RemoveEnemyCount() override;
    // The base's threshold step plus the hit reaction, and the first time a camera shot.
    void RemoveThreadHoldHealth() override;

    // Called by the boss's trigger.
    void StartIntro();

    // Animation events.
    void ExitJump0Event();
    void ExitWalk0Event();
    void ExitIdle0Event();
    void ExitIntro();
    void StartJumpEvent();
    void Exitjump();
    void ExitAttack();
    void ExitStun();
    void ExitFirstHitEvent();
    void ExitJump1Event();
    void ExitIdle1Event();
    void ExitDead();

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    int ClipOf(State s) const override;
    bool FightRuns() const override { return ready && AIState() != State::Dead; }

private:
    engine::Coroutine SpawnCreeps();
    engine::Coroutine NextWave();
    engine::Coroutine VoiceLoop();
    engine::Coroutine SecondIntroText();
    engine::Coroutine DeathScene();
    void SpawnCreep(const Creep& creep);
    void ChoosePath();
    void BeginFight();
    void DropSpikes();
    void SetAnim(Anim value) { SetAnimState(Ani(), static_cast<int>(value)); }

    int attackID = 0;
    int attackCounter = 0;
    int spawnedcreep = 0;
    engine::WaitForSeconds waitCreep{kCreepInterval};
    engine::WaitForSeconds waitNextCreep{kNextWaveDelay};
    engine::Ref<Managers::GameManager> gManager;
    engine::Ref<Cameras::CameraLook> cam;
    std::vector<engine::Ref<engine::Transform>> selectedPath;
};

}  // namespace Halvex::v1::AI
