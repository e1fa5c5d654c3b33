#include "game/ui/ContinueLevel.h"

#include "engine/core/Debug.h"
#include "game/managers/DataManager.h"
#include "game/managers/UIManager.h"
#include "game/ui/LevelObject.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/LevelSelectionUI.h"
#include "game/ui/UIAnimator.h"

namespace Halvex::v1::UI {

using Managers::DataManager;

HALVEX_REGISTER(ContinueLevel, engine::Behaviour) {
    HALVEX_FIELDS(levelSelection, label);
    HALVEX_METHODS(Continue, OpenDialog);
}

namespace {
// A card shown settles into its closed state after this long (LevelSelection), which hides the
// play dialog last opened; the dialog opens after it.
constexpr float kCardSettles = 0.25f;
}  // namespace

LevelObject* ContinueLevel::Next() const {
    if (!levelSelection) return nullptr;
    const std::shared_ptr<DataManager::Level> next = LevelSelectionUI::LevelToPlay();
    if (!next) return nullptr;
    for (LevelObject* button : levelSelection->gameObject()->GetComponentsInChildren<LevelObject>(true))
        if (button->levelName == next->levelName && button->chapaterName == next->chapterName) return button;
    engine::Debug::LogWarning("Continue: no level button for " + next->levelName);
    return nullptr;
}

void ContinueLevel::OnEnable() {
    LevelObject* next = Next();
    if (next) Managers::SetText(label, "Continue: " + next->title);
}

void ContinueLevel::Continue() {
    LevelObject* next = Next();
    if (!next) return;
    if (auto* screen = levelSelection->GetComponent<UIAnimator>())
        screen->Open();
    else
        levelSelection->gameObject()->SetActive(true);
    levelSelection->ShowChapter(next->chapaterName);
    // The card's own object may have been closed (hidden) earlier; showing it starts it afresh.
    engine::Transform* t = next->transform();
    while (t && !t->gameObject()->GetComponent<LevelSelection>()) t = t->parent();
    if (t) {
        t->gameObject()->SetActive(true);
        if (Managers::UIManager* ui = Managers::UIManager::instance.get())
            ui->s = t->gameObject()->GetComponent<LevelSelection>();
    }
    pending_ = next;
    Invoke("OpenDialog", kCardSettles);
}

void ContinueLevel::OpenDialog() {
    LevelObject* next = pending_.get();
    pending_ = nullptr;
    if (!next) return;
    // Click hands on the chapter and level that UpdateLevel looks up, so the lookup has to come
    // first; the card was not opened by a tap, which would have refreshed its buttons.
    next->UpdateLevel();
    next->Click();
}

}  // namespace Halvex::v1::UI
