/*
 * Shows the main menu's play button through the UI manager; with no manager, an entry does
 * nothing.
 */
#include "game/ui/ShowPlayUI.h"

#include "game/managers/UIManager.h"

namespace Halvex::v1::UI {

HALVEX_REGISTER(ShowPlayUI, engine::Behaviour) {}

void ShowPlayUI::OnTriggerEnter(engine::Collider*) {
    if (Managers::UIManager* ui = Managers::UIManager::instance.get()) Managers::Show(ui->mainMenuUI.playBtn, true);
}

}  // namespace Halvex::v1::UI
