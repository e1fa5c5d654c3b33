/*
 * An archer's shot runs through one reference, cacheArrow. ExitHoldEvent fills it with an arrow
 * taken from the prefab manager's first entry, OnState keeps that arrow turned with the spawn
 * point, and ExitDamageEvent aims and releases it; a release with nothing nocked does nothing.
 * ExitAttackEvent then rolls for a strafe, while Decide chooses between idling, hunting and
 * attacking by distance.
 */
#include "game/ai/RangeAI.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/PrefabManager.h"
#include "game/utilities/ObjectCaches.h"

namespace Halvex::v1::AI {

using Managers::GameManager;
using Managers::PrefabManager;

HALVEX_REGISTER(RangeAI, BaseAI) {
    HALVEX_FIELDS(cacheArrow, arrowSpawnPoint);
    HALVEX_METHODS(ExitHoldEvent);
}

const BaseAI::EnemyKind& RangeAI::Kind() const {
    // A strafe ends by its timer. A standing archer guards a spot and drops nothing.
    static const EnemyKind kind = EnemyKind::Fighter({{State::Scream, Clip::None, kHeld},
                                                      {State::Goleft, Clip::StrafeLeft, kHeld},
                                                      {State::GoRight, Clip::StrafeRight, kHeld}},
                                                     {.standingDropsCoins = false});
    return kind;
}

void RangeAI::Start() {
    BaseAI::Start();
    // An attackDistance of 12 ends up between 12 and 21, so archers with equal settings stop at
    // different distances.
    properties.attackDistance += static_cast<float>(engine::Random::Range(0, kRangeSpread));
}

void RangeAI::OnState(State s) {
    // Dropping comes first: it nulls cacheArrow, so the line below skips the destroyed arrow.
    if (s == State::ReceiveImpact) DropArrow();
    if (cacheArrow && arrowSpawnPoint) cacheArrow->transform()->SetRotation(arrowSpawnPoint->rotation());
}

void RangeAI::Decide() {
    if (standalone && distance >= detectDistance) {
        SetAIstate(State::Idle);
        return;
    }
    // Both limits are inclusive: at exactly attackDistance the archer attacks. A pending attack
    // delay gives Idle at either range, and a standing archer idles where others would hunt.
    if (distance <= properties.attackDistance)
        SetAIstate(AttackDelay() ? State::Idle : State::Attack);
    else
        SetAIstate(standing || AttackDelay() ? State::Idle : State::Hunt);
}

void RangeAI::DropArrow() {
    if (cacheArrow) Destroy(cacheArrow->gameObject());
    cacheArrow = nullptr;
}

void RangeAI::OnDeathEnd() { DropArrow(); }

void RangeAI::ExitHoldEvent() {
    PrefabManager* pm = PrefabManager::instance.get();
    if (!arrowSpawnPoint) WarnMissing("arrowSpawnPoint");
    if (pm && (pm->arrows.empty() || !pm->arrows.front())) pm->WarnMissing("arrows");
    // Leaving before DropArrow means a failed draw keeps the arrow already held.
    if (!pm || pm->arrows.empty() || !pm->arrows.front() || !arrowSpawnPoint) return;
    // A second draw without a release replaces the held arrow rather than leaving it in the air.
    DropArrow();
    engine::GameObject* copy =
        Utilities::TakeOut(*pm->arrows.front(), arrowSpawnPoint->position(), transform()->rotation());
    cacheArrow = copy->GetComponent<Conbact::Arrow>();
    if (!cacheArrow) return;
    if (cacheArrow->dz) cacheArrow->dz->owner = this;
    cacheArrow->released = false;
}

void RangeAI::ExitDamageEvent() {
    if (!cacheArrow) return;
    cacheArrow->released = true;
    if (Characters::Player* hero = GameManager::LevelHero())
        cacheArrow->transform()->LookAt(hero->transform()->position() + engine::Vector3{0, kAimHeight, 0});
    // Only the reference goes, so a later stagger or death can't destroy an arrow in flight.
    cacheArrow = nullptr;
}

void RangeAI::ExitAttackEvent() {
    BaseAI::ExitAttackEvent();
    SetLocationID(engine::Random::Range(0, 3));
    if (standing) return;
    if (LocationID() == 2) {
        // While the delay is set Decide can only answer Idle, so it is cleared before the strafe.
        SetAttackDelay(false);
        SetAIstate(State::GoRight);
        StartExitSlide();
    } else if (LocationID() == 1) {
        SetAttackDelay(false);
        SetAIstate(State::Goleft);
        StartExitSlide();
    }
    engine::Debug::Log(std::to_string(LocationID()));
}

}  // namespace Halvex::v1::AI
