#pragma once
// The escorted companion. She waits, untouchable, until the hero accepts her challenge; then she
// follows the hero over the navmesh, stops a little short of him and pauses there for 71 frames
// before following again, and runs 5 units aside for 4 s whenever she is hit. Her death fails the
// challenge; reaching the finish with the hero wins it (see GirlEvent). Her death and victory
// animations call DeadEvent and EndEvent at their ends.
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/ai/HealthBar.h"
#include "game/characters/Character.h"

namespace Halvex::v1::AI {

class GirlAI : public Characters::Character {
    HALVEX_TYPE(GirlAI)
public:
    // Her animator's fixed "State" values; following, waiting and dying are set per scene object.
    enum class Clip { Stand = 0, Run = 1, Victory = 4 };
    static constexpr int kPauseFrames = 70;     // the pause ends on the frame after this many
    static constexpr float kDodgeDistance = 5;  // world units aside after a hit
    static constexpr float kDodgeSeconds = 4;

    bool AiActivate = false;  // the challenge has been accepted; enemies may then choose her as target
    float stopDistance = 0;
    int moveAniState = 0;
    int idleAniState = 0;
    int deadAniState = 0;
    engine::Ref<HealthBar> healthBar;
    int maxHealth = 0;
    int randamDir = 0;  // side chosen when hit: 1 right, 2 left
    bool goRandon = false;
    int rewardAmount = 0;
    bool victory = false;

    void TakeDamage(int damage) override;
    void Victory();
    void EndEvent();
    void DeadEvent();

protected:
    void Start() override;
    void Update() override;

private:
    void Move();
    void SelectClip(int state);
    void Follow(engine::Vector3 goal, int state);
    engine::Coroutine EndDodge();

    engine::Ref<engine::CharacterController> cc;
    engine::Ref<engine::Animator> ani;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    float distacefromPlayer = 0;
    engine::Vector3 randomPos;
    bool waitMove = false;
    int waitMoveDuration = 0;
};

}  // namespace Halvex::v1::AI
