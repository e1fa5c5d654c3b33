/*
 * Runs a chapter card through its animation, its open and closed states and its purchase. Click
 * starts an animator clip together with a coroutine, and the coroutine changes the state and the
 * shown objects once the clip has had its delay. Close takes the card away in the same two steps,
 * using Invoke. The card also reports itself to the UI manager and switches the level selection's
 * blocker on and off.
 */
#include "game/ui/LevelSelection.h"

#include "engine/core/Debug.h"
#include "game/managers/DataManager.h"
#include "game/managers/UIManager.h"
#include "game/ui/LevelObject.h"
#include "game/ui/LevelSelectionUI.h"

namespace Halvex::v1::UI {

using Managers::DataManager;
using Managers::SetState;
using Managers::Show;
using Managers::UIManager;

HALVEX_REGISTER(LevelSelection, engine::Behaviour) {
    HALVEX_FIELDS(chapterName, lockCover, cover, playBtn, backBtn, levelSelectionUI, levelObjects, state, ani);
    HALVEX_METHODS(Click, BuyChapter, Close, DisableAfterClose);
}

namespace {

std::shared_ptr<DataManager::Chapter> SavedChapter(const std::string& name) {
    DataManager* dm = DataManager::instance.get();
    if (!dm || !dm->data) return nullptr;
    for (const auto& chapter : dm->data->chapters)
        if (chapter && chapter->chapterName == name) return chapter;
    return nullptr;
}

}  // namespace

void LevelSelection::ShowLock() {
    auto chapter = SavedChapter(chapterName);
    // A chapter that the save data does not contain counts as locked.
    Show(lockCover, !chapter || !chapter->unlock);
}

void LevelSelection::OnEnable() {
    ShowLock();
    SetState(ani, CardClip::Appear);
    // Closing also serves as the start-up step: it brings the card to `on` with its cover shown,
    // whatever state it was left in.
    StartCoroutine(Closing());
    if (levelSelectionUI) Show(levelSelectionUI->blocker, true);
}

void LevelSelection::Click() {
    if (UIManager* ui = UIManager::instance.get()) ui->s = this;
    if (state == State::on) {
        SetState(ani, CardClip::Open);
        StartCoroutine(Opening());
    } else {
        SetState(ani, CardClip::Close);
        StartCoroutine(Closing());
    }
}

engine::Coroutine LevelSelection::Opening() {
    co_await engine::WaitForSeconds(kDelay);
    state = State::off;
    Show(cover, false);
    Show(backBtn, false);
    for (const auto& level : levelObjects)
        if (level) level->UpdateLevel();
}

engine::Coroutine LevelSelection::Closing() {
    co_await engine::WaitForSeconds(kDelay);
    state = State::on;
    Show(cover, true);
    Show(backBtn, true);
    // This also runs 0.2 s after the card is enabled, so a play dialog opened sooner would be
    // hidden again; ContinueLevel waits 0.25 s for that reason.
    if (UIManager* ui = UIManager::instance.get())
        if (ui->playUI) Show(engine::Ref<engine::GameObject>(ui->playUI->gameObject()), false);
}

void LevelSelection::Close() {
    SetState(ani, CardClip::Dismiss);
    Invoke("DisableAfterClose", kDelay);
}

void LevelSelection::DisableAfterClose() {
    gameObject()->SetActive(false);
    if (levelSelectionUI) Show(levelSelectionUI->blocker, false);
}

void LevelSelection::BuyChapter() {
    DataManager* dm = DataManager::instance.get();
    auto chapter = SavedChapter(chapterName);
    // SavedChapter returns a chapter only when the data exists, so dm->data needs no check of its
    // own. At a price of 100, a balance of 100 is refused and 101 leaves 1.
    if (dm && chapter && dm->data->playerProperties && dm->data->playerProperties->coin > chapter->price) {
        chapter->unlock = true;
        dm->data->playerProperties->coin -= chapter->price;
        dm->SaveData(false);
        ShowLock();
        return;
    }
    if (UIManager* ui = UIManager::instance.get()) Show(ui->mainMenuUI.notEnoughGoldUI, true);
    engine::Debug::Log("Not enough gold to buy this Chapter !");
}

}  // namespace Halvex::v1::UI
