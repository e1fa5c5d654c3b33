#include "game/ui/MenuNavigation.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIService.h"
#include "game/ui/ControlsPanel.h"
#include "game/ui/PauseMenu.h"

namespace Halvex::v1::UI {

HALVEX_REGISTER(MenuNavigation, engine::Behaviour) {
    t.Field("hud", &MenuNavigation::hud);
    t.Field("pauseMenu", &MenuNavigation::pauseMenu);
    t.Field("controls", &MenuNavigation::controls);
}

namespace {

using engine::KeyCode;
using engine::Input::GetKeyDown;

// A stick (or the keys that drive the axes) counts as one step when it crosses half way.
constexpr float kStep = 0.5f;

float Crossed(float before, float now) {
    if (now >= kStep && before < kStep) return 1;
    if (now <= -kStep && before > -kStep) return -1;
    return 0;
}

}  // namespace

bool MenuNavigation::HudPlayed(const engine::Focus& focus) const {
    if (!hud || !hud->activeInHierarchy() || engine::World::current()->paused()) return false;
    for (engine::Selectable* s : focus.Reachable())
        for (engine::Transform* t = s->transform(); t; t = t->parent())
            if (t->gameObject() == hud.get()) return true;
    return false;
}

void MenuNavigation::LateUpdate() {
    const float horizontal = engine::Input::GetAxisRaw("Horizontal");
    const float vertical = engine::Input::GetAxisRaw("Vertical");
    engine::Vector2 stick{Crossed(horizontal_, horizontal), Crossed(vertical_, vertical)};
    horizontal_ = horizontal;
    vertical_ = vertical;

    if (engine::Input::GetMouseButtonDown(0)) keysDriven_ = false;

    engine::World& world = *engine::World::current();
    engine::Focus& focus = world.GetService<engine::UIService>().focus();
    if (HudPlayed(focus)) return;
    if (controls && controls->listening()) return;
    if (pauseMenu && pauseMenu->tookKeysThisFrame()) return;
    // Played by keys or a controller, a screen that opens shows its focus at once.
    if (keysDriven_ && !focus.current()) focus.FocusFirst();

    engine::Vector2 keys{(GetKeyDown(KeyCode::Right) ? 1.0f : 0.0f) - (GetKeyDown(KeyCode::Left) ? 1.0f : 0.0f),
                         (GetKeyDown(KeyCode::Up) ? 1.0f : 0.0f) - (GetKeyDown(KeyCode::Down) ? 1.0f : 0.0f)};
    // An arrow key moves the axes too (in a window); the key then makes the one step.
    const engine::Vector2 step = keys.x != 0 || keys.y != 0 ? keys : stick;
    if (step.y != 0)
        focus.Move({0, step.y});
    else if (step.x != 0)
        focus.Move({step.x, 0});
    const bool submit = GetKeyDown(KeyCode::Return) || GetKeyDown(KeyCode::PadA);
    const bool cancel = GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::PadB);
    if (submit)
        focus.Submit();
    else if (cancel)
        focus.Cancel();
    if (submit || cancel || step.x != 0 || step.y != 0) keysDriven_ = true;
}

}  // namespace Halvex::v1::UI
