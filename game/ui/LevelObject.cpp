/*
 * Ties a level button to its saved level and hands that level on when tapped. UpdateLevel looks up
 * the chapter and level by name, keeps both pointers and sets the button's look from them. Click
 * passes the kept pointers to the data manager and fills the play dialog, so UpdateLevel has to
 * run before Click.
 */
#include "game/ui/LevelObject.h"

#include "engine/core/Debug.h"
#include "engine/ui/Selectable.h"
#include "game/managers/UIManager.h"
#include "game/ui/PlayUI.h"

namespace Halvex::v1::UI {

using Managers::DataManager;

HALVEX_REGISTER_RECORD(LevelObject::Quest, "LevelObject.Quest") { HALVEX_FIELDS(quest1, quest2, quest3); }

HALVEX_REGISTER(LevelObject, engine::Behaviour) {
    HALVEX_FIELDS(quest, title, levelName, chapaterName, stars, dataManager, currentChapter, currentLevel, PlayUI,
                  lockCover);
    HALVEX_METHODS(UpdateLevel, Click);
}

void LevelObject::UpdateLevel() {
    dataManager = DataManager::instance;
    // Both are cleared first, so a failed search cannot leave the level of an earlier refresh
    // behind for Click.
    currentChapter = nullptr;
    currentLevel = nullptr;
    if (dataManager && dataManager->data)
        for (const auto& chapter : dataManager->data->chapters) {
            if (!chapter || chapter->chapterName != chapaterName) continue;
            currentChapter = chapter;
            for (const auto& level : chapter->levels)
                if (level && level->levelName == levelName) {
                    currentLevel = level;
                    break;
                }
            break;
        }
    // A button whose level the data does not know is a scene-data fault: it stays hidden rather
    // than open a level that cannot be rated or saved.
    if (!currentLevel) {
        engine::Debug::LogWarning("No saved level " + levelName + " in chapter " + chapaterName);
        gameObject()->SetActive(false);
        return;
    }
    // Undoes the hiding above if an earlier refresh found no level and this one does.
    gameObject()->SetActive(true);
    Managers::Show(lockCover, !currentLevel->unlock);
    if (auto* button = GetComponent<engine::Selectable>()) button->interactable = currentLevel->unlock;
    // The smaller of the two counts wins: 2 stars with 3 icons shows icons 0 and 1. Icons are only
    // switched on here, never off.
    for (int i = 0; i < currentLevel->starCounts && i < static_cast<int>(stars.size()); ++i)
        Managers::Show(stars[i], true);
    engine::Debug::Log(currentLevel->levelName);
}

void LevelObject::Click() {
    if (Managers::UIManager* ui = Managers::UIManager::instance.get()) ui->playUI = PlayUI.get();
    if (DataManager* dm = DataManager::instance.get()) {
        dm->currentChapter = currentChapter;
        dm->currentLevel = currentLevel;
    }
    // Without a dialog the level has still become the current one; only the display steps are
    // skipped.
    if (!PlayUI) return;
    Managers::SetText(PlayUI->Title, title);
    PlayUI->SetQuest(quest);
    PlayUI->gameObject()->SetActive(true);
}

}  // namespace Halvex::v1::UI
