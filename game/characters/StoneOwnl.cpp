#include "game/characters/StoneOwnl.h"

#include "engine/physics/Collider.h"
#include "game/characters/Player.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Characters {

using Managers::GameManager;
using Managers::UIManager;

HALVEX_REGISTER(StoneOwnl, engine::Behaviour) { HALVEX_FIELDS(cc, audioSource, isPushing); }

void StoneOwnl::Start() {
    cc = GetComponent<engine::CharacterController>();
    audioSource = GetComponent<engine::AudioSource>();
}

void StoneOwnl::Update() {
    if (cc) cc->SimpleMove({0, -20, 0});
    if (audioSource) audioSource->SetEnabled(isPushing);
}

void StoneOwnl::OnTriggerStay(engine::Collider* other) {
    GameManager* gm = GameManager::instance.get();
    Player* hero = GameManager::LevelHero();
    if (!other->CompareTag("Player") || !hero || hero->state == Player::State::Pulling) return;
    gm->cacheStoneOwl = this;
    // The button shows only while pressing it takes the stone: a hero who runs against the stone
    // sees it once he stands still, instead of a button that does nothing.
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->gameUI.pullButton, hero->CanPull());
}

void StoneOwnl::OnTriggerExit(engine::Collider* other) {
    if (other->CompareTag("Player")) Withdraw();
}

// A stone switched off (placed by its placer) reports no trigger exit; it must not stay
// registered, or the pull button would go on offering a stone that is gone.
void StoneOwnl::OnDisable() {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->cacheStoneOwl.get() == this) Withdraw();
}

void StoneOwnl::Withdraw() {
    if (GameManager* gm = GameManager::instance.get()) gm->cacheStoneOwl = nullptr;
    if (UIManager* ui = UIManager::instance.get()) Managers::Show(ui->gameUI.pullButton, false);
}

}  // namespace Halvex::v1::Characters
