/*
 * Fills the play dialog's texts and starts the chosen level. StartGame deals with the tapped card
 * first, then hides the dialog, then hands over to the loading screen or loads the scene itself.
 */
#include "game/ui/PlayUI.h"

#include "engine/core/SceneManager.h"
#include "game/managers/LoadingUI.h"
#include "game/managers/UIManager.h"
#include "game/ui/LevelSelection.h"

namespace Halvex::v1::Managers {

HALVEX_REGISTER(PlayUI, engine::Behaviour) {
    HALVEX_FIELDS(QuestText, Title);
    HALVEX_METHODS(SetTitle, StartGame);
}

void PlayUI::SetTitle(const std::string& name) { SetText(Title, name); }

void PlayUI::SetQuest(const UI::LevelObject::Quest& quest) {
    SetText(QuestText, "- " + quest.quest1 + "\n- " + quest.quest2 + "\n- " + quest.quest3 + "\n");
}

void PlayUI::StartGame() {
    // The cast gives null when the remembered object is unset or no LevelSelection, and the start
    // goes on without a click.
    if (UIManager* ui = UIManager::instance.get())
        if (auto* card = dynamic_cast<UI::LevelSelection*>(ui->s.get())) card->Click();
    gameObject()->SetActive(false);
    if (LoadingUI* loading = LoadingUI::instance.get()) {
        loading->Show(LoadingUI::kLevel);
    } else {
        // Without a loading screen in the scene data the level opens at once.
        DataManager* dm = DataManager::instance.get();
        // With no current level nothing loads, though the dialog is already hidden.
        if (dm && dm->currentLevel) engine::SceneManager::LoadScene(dm->currentLevel->levelName);
    }
}

}  // namespace Halvex::v1::Managers
