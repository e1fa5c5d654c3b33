/*
 * Opens a chest in two stages: the trigger only sets the animator's state, and the reward waits
 * until RewardEvent is called by its registered name. RewardEvent draws a code, applies it to the
 * hero, then reports it through the HUD, sound and effect, each skipped if absent. HideMessage
 * clears the HUD line afterwards.
 */
#include "game/events/ChestEvent.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

using Halvex::v1::Managers::GameManager;
using Halvex::v1::Managers::UIManager;

HALVEX_REGISTER(ChestEvent, engine::Behaviour) {
    HALVEX_FIELDS(ani, audioSource, openSound, vfx, rewardList);
    HALVEX_METHODS(RewardEvent);
}

void ChestEvent::Start() {
    ani = GetComponent<engine::Animator>();
    audioSource = GetComponent<engine::AudioSource>();
}

void ChestEvent::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    // Without an animator the trigger does nothing, as no reward is given from here.
    if (ani) ani->SetInteger("State", 1);
}

std::string ChestEvent::RewardMessage(int reward) {
    if (reward == kManaPotion) return "You got a mana portion";
    if (reward == kHealthPotion) return "You got a health portion";
    // Codes 1 and 2 are taken by the potions, so a chest cannot give exactly 1 or 2 coins.
    return "You got " + std::to_string(reward) + " coins";
}

void ChestEvent::RewardEvent() {
    // An empty list has nothing to draw from: the chest opens and gives nothing.
    if (rewardList.empty()) {
        engine::Debug::LogError("ChestEvent on " + gameObject()->name + ": empty rewardList");
        return;
    }
    Halvex::v1::Characters::Player* hero = GameManager::LevelHero();
    // Checked before the draw, so without a hero nothing is announced or played either.
    if (!hero || !hero->cProps) return;
    // Repeating an entry raises its odds: in a list of 1, 50 and 50, coins come up two times in
    // three.
    const int reward = rewardList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rewardList.size())))];
    if (reward == kManaPotion)
        ++hero->cProps->manaPortionAmount;
    else if (reward == kHealthPotion)
        ++hero->cProps->healthPortionAmount;
    else
        hero->CollectCoin(reward);
    if (UIManager* ui = UIManager::instance.get()) {
        Halvex::v1::Managers::Show(ui->gameUI.chestRewardUI, true);
        Halvex::v1::Managers::SetText(ui->gameUI.chestRewardText, RewardMessage(reward));
    }
    if (audioSource && openSound) audioSource->PlayOneShot(openSound);
    if (vfx) Instantiate(vfx.get(), transform()->position(), engine::Quaternion::identity());
    StartCoroutine(HideMessage());
}

engine::Coroutine ChestEvent::HideMessage() {
    co_await engine::WaitForSeconds(kMessageTime);
    // The manager is fetched again because it may be gone by the end of the wait.
    if (UIManager* ui = UIManager::instance.get()) {
        Halvex::v1::Managers::Show(ui->gameUI.chestRewardUI, false);
        Halvex::v1::Managers::SetText(ui->gameUI.chestRewardText, "");
    }
}
