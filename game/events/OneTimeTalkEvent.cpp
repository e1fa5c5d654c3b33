/*
 * Shows a list of lines one at a time, with `index` as the shared position. Entering the zone
 * opens the panel and registers this event with the level manager. Next, Skip and Dismiss all
 * finish through EndEvent, which undoes what entering did to the panel and the HUD.
 */
#include "game/events/OneTimeTalkEvent.h"

#include "engine/physics/Collider.h"
#include "game/managers/GameManager.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Events {

using Managers::UIManager;

HALVEX_REGISTER(OneTimeTalkEvent, Managers::ContextEvent) {
    HALVEX_FIELDS(messages, index);
    HALVEX_METHODS(Next, Skip, EndEvent);
}

void OneTimeTalkEvent::OnTriggerEnter(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    if (UIManager* ui = UIManager::instance.get()) {
        Managers::Show(ui->oneTimeTalkUI.UI, true);
        ui->ToggleInGameUI(false);
    }
    if (Managers::GameManager* gm = Managers::GameManager::instance.get()) gm->currentOneTimeTalkEvent = this;
    ShowLine();
}

void OneTimeTalkEvent::Next() {
    ++index;
    // With three lines, entering shows 0, two presses show 1 and 2, and the third makes the index
    // 3 and ends the talk.
    if (index >= 0 && index < static_cast<int>(messages.size()))
        ShowLine();
    else
        EndEvent();
}

void OneTimeTalkEvent::Skip() { EndEvent(); }

void OneTimeTalkEvent::EndEvent() {
    // An inactive zone gets no further trigger entry, which keeps the finished conversation from
    // opening again.
    gameObject()->SetActive(false);
    if (UIManager* ui = UIManager::instance.get()) {
        Managers::Show(ui->oneTimeTalkUI.UI, false);
        ui->ToggleInGameUI(true);
    }
}

// A conversation without lines opens an empty panel; "next" or "skip" closes it.
void OneTimeTalkEvent::ShowLine() {
    UIManager* ui = UIManager::instance.get();
    if (ui && index >= 0 && index < static_cast<int>(messages.size()))
        Managers::SetText(ui->oneTimeTalkUI.messageText, messages[index]);
}

}  // namespace Halvex::v1::Events
