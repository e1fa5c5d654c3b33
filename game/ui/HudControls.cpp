/*
 * Each frame, turns bound keys into clicks on HUD buttons through the UI service. Five actions
 * have a fixed button each, while the context action picks its button from a list.
 */
#include "game/ui/HudControls.h"

#include "engine/core/World.h"
#include "engine/ui/UIService.h"
#include "game/controls/Bindings.h"

namespace Halvex::v1::UI {

HALVEX_REGISTER(HudControls, engine::Behaviour) {
    HALVEX_FIELDS(spell1, spell2, spell3, healthPotion, manaPotion, contextButtons);
}

void HudControls::Update() {
    using Controls::Action;
    const Controls::Bindings& keys = Controls::Bindings::Shared();
    engine::UIService& ui = engine::World::current()->GetService<engine::UIService>();
    const std::pair<Action, engine::GameObject*> buttons[] = {{Action::Spell1, spell1.get()},
                                                              {Action::Spell2, spell2.get()},
                                                              {Action::Spell3, spell3.get()},
                                                              {Action::HealthPotion, healthPotion.get()},
                                                              {Action::ManaPotion, manaPotion.get()}};
    for (auto [action, button] : buttons)
        if (button && keys.Pressed(action)) ui.Click(button);
    if (!keys.Pressed(Action::Context)) return;
    // List order is the priority. With entry 0 hidden and entries 1 and 2 shown, only entry 1 is
    // clicked; the return keeps one press from setting off several buttons.
    for (auto& b : contextButtons)
        if (b && b->activeInHierarchy()) {
            ui.Click(b.get());
            return;
        }
}

}  // namespace Halvex::v1::UI
