#include "game/managers/LoadingUI.h"

namespace Halvex::v1::Managers {

engine::Ref<LoadingUI> LoadingUI::instance;

HALVEX_REGISTER(LoadingUI, engine::Behaviour) {
    t.Method("Show", &LoadingUI::Show);
}

void LoadingUI::Awake() { instance = this; }

// The loading screen's timing and its loads come with the loading screen's own behaviour.
void LoadingUI::Show(int) {}

}  // namespace Halvex::v1::Managers
