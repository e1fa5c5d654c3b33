/*
 * Runs either end of the escort from one class, with `endEvent` choosing the branch each frame.
 * The two objects meet in the companion's `AiActivate`: accepting at the start sets it, and the
 * finish does nothing until it is set. Each end puts itself in the manager's `girlEvent` while it
 * is the current one.
 */
#include "game/events/GirlEvent.h"

#include "game/ai/GirlAI.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

using Managers::GameManager;
using Managers::UIManager;

HALVEX_REGISTER(GirlEvent, Managers::ContextEvent) {
    HALVEX_FIELDS(distance, depaDistance, activeDistance, challengeCompleteDistance, endEvent, info);
    HALVEX_METHODS(AcceptChallenge);
}

void GirlEvent::Update() {
    if (endEvent)
        Finish();
    else
        Offer();
}

void GirlEvent::Offer() {
    GameManager* gm = GameManager::instance.get();
    Characters::Player* hero = GameManager::LevelHero();
    UIManager* ui = UIManager::instance.get();
    if (!hero || !ui) return;
    // In this branch `distance` runs to the hero; in Finish the same field runs to the companion.
    distance = engine::Vector3::Distance(transform()->position(), hero->transform()->position());
    if (distance < activeDistance) {
        if (!gm->girlAI) return;
        Managers::Show(ui->gameUI.girlUI, true);
        Managers::SetText(ui->gameUI.girlUI_Info, info);
        gm->girlEvent = this;
    } else {
        Managers::Show(ui->gameUI.girlUI, false);
        gm->girlEvent = nullptr;
    }
}

void GirlEvent::Finish() {
    GameManager* gm = GameManager::instance.get();
    Characters::Player* hero = GameManager::LevelHero();
    AI::GirlAI* girl = gm ? gm->girlAI.get() : nullptr;
    // Reaching the finish before the challenge was accepted wins nothing.
    if (!girl || !girl->AiActivate || !hero) return;
    gm->girlEvent = this;
    engine::Vector3 here = transform()->position();
    distance = engine::Vector3::Distance(here, girl->transform()->position());
    depaDistance = engine::Vector3::Distance(here, hero->transform()->position());
    // Both comparisons are strict: with a limit of 5, a companion at 3 and a hero at 6 do not win
    // yet.
    if (distance < challengeCompleteDistance && depaDistance < challengeCompleteDistance) {
        girl->Victory();
        // Switching the object off ends its updates, so Victory is not called again on the next
        // frame.
        gameObject()->SetActive(false);
    }
}

void GirlEvent::AcceptChallenge() {
    gameObject()->SetActive(false);
    GameManager* gm = GameManager::instance.get();
    if (AI::GirlAI* girl = gm ? gm->girlAI.get() : nullptr) girl->AiActivate = true;
}

void GirlEvent::Activate() {
    if (!endEvent) AcceptChallenge();
}

}  // namespace Halvex::v1::Events
