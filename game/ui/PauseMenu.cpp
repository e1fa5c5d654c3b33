/*
 * Turns the pause key into closing settings, resuming or pausing, by what is showing. Update
 * stamps the frame in which it used a key, and tookKeysThisFrame compares that stamp with the
 * current frame, so it lapses by itself. The public methods do the work for the key and for other
 * callers alike.
 */
#include "game/ui/PauseMenu.h"

#include "engine/core/World.h"
#include "game/controls/Bindings.h"
#include "game/managers/UIManager.h"
#include "game/ui/ControlsPanel.h"

namespace Halvex::v1::UI {

HALVEX_REGISTER(PauseMenu, engine::Behaviour) {
    HALVEX_FIELDS(panel, hud, controls);
    HALVEX_METHODS(Pause, Resume, OpenSettings, CloseSettings, BackToMenu);
}

void PauseMenu::Update() {
    const int64_t frame = engine::World::current()->frameCount();
    // Asked before the pause key is read, so a key captured for a binding does not also pause or
    // resume.
    if (controls && controls->Capture()) {
        tookKeysFrame_ = frame;
        return;
    }
    if (!Controls::Bindings::Shared().Pressed(Controls::Action::Pause)) return;
    // Settings opened over the pause menu leave the world paused too, so this test has to precede
    // the paused one.
    if (controls && controls->gameObject()->activeSelf())
        CloseSettings();
    else if (engine::World::current()->paused())
        Resume();
    else if (hud && hud->activeInHierarchy())
        Pause();
    else
        return;
    // Reached only when the press did something; an unused press stays free for menu navigation.
    tookKeysFrame_ = frame;
}

bool PauseMenu::tookKeysThisFrame() const { return tookKeysFrame_ == engine::World::current()->frameCount(); }

void PauseMenu::Pause() {
    if (!hud || !hud->activeInHierarchy()) return;
    engine::World::current()->SetPaused(true);
    Managers::Show(panel, true);
}

void PauseMenu::Resume() {
    CloseSettings();
    Managers::Show(panel, false);
    engine::World::current()->SetPaused(false);
}

void PauseMenu::OpenSettings() {
    if (controls) controls->gameObject()->SetActive(true);
}

void PauseMenu::CloseSettings() {
    if (controls) controls->gameObject()->SetActive(false);
}

void PauseMenu::BackToMenu() {
    // Hides the panels and restarts game time before the main menu loads.
    Resume();
    if (Managers::UIManager* ui = Managers::UIManager::instance.get()) ui->LoadMenu(false);
}

}  // namespace Halvex::v1::UI
