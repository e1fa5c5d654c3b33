#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::Managers {

// The loading screen that stands between the menus and the scene they open.
class LoadingUI : public engine::Behaviour {
    HALVEX_TYPE(LoadingUI)
public:
    static engine::Ref<LoadingUI> instance;

    // Shows the loading screen, then opens what `id` names (2: the main menu, 1: the chosen level).
    void Show(int id);

protected:
    void Awake() override;
};

}  // namespace Halvex::v1::Managers
