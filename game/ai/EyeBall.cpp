/*
 * Turns an object a little each frame until it faces away from the hero, who is looked up once at
 * start.
 */
#include "game/ai/EyeBall.h"

#include "engine/core/Time.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"

namespace Halvex::v1::AI {

HALVEX_REGISTER(EyeBall, engine::Behaviour) { HALVEX_FIELDS(target, lookPos, lookRot); }

void EyeBall::Start() {
    if (Characters::Player* hero = Managers::GameManager::LevelHero()) target = hero->transform();
}

void EyeBall::Update() {
    if (!target) return;
    lookPos = transform()->position() - target->position();
    lookRot = engine::Quaternion::LookRotation(lookPos);
    // The factor is a share of the remaining turn, 0.04 at 0.02 s per frame, so the eye slows as
    // it lines up.
    transform()->SetRotation(
        engine::Quaternion::Slerp(transform()->rotation(), lookRot, engine::Time::deltaTime() * kTurnRate));
}

}  // namespace Halvex::v1::AI
