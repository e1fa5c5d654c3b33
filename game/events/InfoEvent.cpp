#include "game/events/InfoEvent.h"

#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

using Managers::UIManager;

HALVEX_REGISTER(InfoEvent, engine::Behaviour) { HALVEX_FIELDS(activateDistance, infoText, distance); }

void InfoEvent::Update() {
    Characters::Player* hero = Managers::GameManager::LevelHero();
    UIManager* ui = UIManager::instance.get();
    if (!hero || !ui) return;
    distance = engine::Vector3::Distance(transform()->position(), hero->transform()->position());
    // Hints belong to play: while the HUD is away (a panel, a cut-scene, death) none shows.
    const bool near = distance < activateDistance && (!ui->gameUI.UI || ui->gameUI.UI->activeSelf());
    if (near) {
        Managers::Show(ui->infoUI.UI, true);
        Managers::SetText(ui->infoUI.infoText, infoText);
    } else {
        Hide();
    }
    inRange = near;
}

void InfoEvent::OnDisable() {
    Hide();
    inRange = false;
}

// Hides the panel when this hint was in range and the panel still shows its text.
void InfoEvent::Hide() {
    UIManager* ui = UIManager::instance.get();
    if (ui && inRange && (!ui->infoUI.infoText || ui->infoUI.infoText->text == infoText))
        Managers::Show(ui->infoUI.UI, false);
}

}  // namespace Halvex::v1::Events
