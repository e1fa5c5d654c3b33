#pragma once
// The loading screen that stands between the menus and the scene they open: shown with a random
// picture and silenced, it waits `duration` seconds and then opens what it was asked to. It is
// hidden by whoever receives the new scene (the main menu's activation, or the level manager).
// When that scene cannot be loaded, the UI manager takes the screen down and the sound it
// silenced comes back, as the music setting allows.
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"

namespace Halvex::v1::Managers {

class LoadingUI : public engine::Behaviour {
    HALVEX_TYPE(LoadingUI)
public:
    // What Show opens once the screen has stood for `duration`.
    static constexpr int kLevel = 1;     // the data manager's current level
    static constexpr int kMainMenu = 2;  // "MainMenu", with the tagged sound sources back on

    static engine::Ref<LoadingUI> instance;

    float duration = 0;  // seconds

    // Shows the loading screen, then opens what `id` names; any other id only shows the screen.
    void Show(int id);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Coroutine End(int id);

    engine::WaitForSeconds w_duration{0};
};

}  // namespace Halvex::v1::Managers
