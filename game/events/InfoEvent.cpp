#include "game/events/InfoEvent.h"

#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

using Managers::UIManager;

HALVEX_REGISTER(InfoEvent, engine::Behaviour) {
    t.Field("activateDistance", &InfoEvent::activateDistance);
    t.Field("infoText", &InfoEvent::infoText);
    t.Field("distance", &InfoEvent::distance);
}

void InfoEvent::Update() {
    Characters::Player* hero = Managers::GameManager::LevelHero();
    UIManager* ui = UIManager::instance.get();
    if (!hero || !ui) return;
    distance = engine::Vector3::Distance(transform()->position(), hero->transform()->position());
    bool near = distance < activateDistance;
    Managers::Show(ui->infoUI.UI, near);
    if (near) Managers::SetText(ui->infoUI.infoText, infoText);
}

}  // namespace Halvex::v1::Events
