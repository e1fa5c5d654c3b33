#include "game/ui/MenuNavigation.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIService.h"
#include "game/controls/MenuHold.h"
#include "game/managers/GameManager.h"
#include "game/ui/ControlsPanel.h"
#include "game/ui/PauseMenu.h"

namespace Halvex::v1::UI {

HALVEX_REGISTER(MenuNavigation, engine::Behaviour) { HALVEX_FIELDS(hud, pauseMenu, controls, hudDialogs); }

namespace {

using engine::KeyCode;
using engine::Input::GetKey;
using engine::Input::GetKeyDown;

// A stick counts as held in a direction past half way.
constexpr float kStick = 0.5f;
// A held direction steps again after this long, then at this rate (seconds of real time, so the
// pause menu repeats as any other).
constexpr double kRepeatDelay = 0.4;
constexpr double kRepeatInterval = 0.12;

float Sign(bool positive, bool negative) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

// The direction held now, on one axis (up or down before sideways). The arrow keys come first:
// in a window an arrow key moves the axes too, and the key then is the one direction.
engine::Vector2 HeldDirection() {
    engine::Vector2 d{Sign(GetKey(KeyCode::Right), GetKey(KeyCode::Left)),
                      Sign(GetKey(KeyCode::Up), GetKey(KeyCode::Down))};
    if (d.x == 0 && d.y == 0) {
        const float h = engine::Input::GetAxisRaw("Horizontal");
        const float v = engine::Input::GetAxisRaw("Vertical");
        d = {Sign(h >= kStick, h <= -kStick), Sign(v >= kStick, v <= -kStick)};
    }
    if (d.y != 0) d.x = 0;
    return d;
}

}  // namespace

bool MenuNavigation::HudPlayed(const engine::Focus& focus) const {
    if (!hud || !hud->activeInHierarchy() || engine::World::current()->paused()) return false;
    for (engine::Selectable* s : focus.Reachable())
        for (engine::Transform* t = s->transform(); t; t = t->parent())
            if (t->gameObject() == hud.get()) return true;
    return false;
}

engine::Vector2 MenuNavigation::Step() {
    const engine::Vector2 held = HeldDirection();
    const double now = engine::World::current()->realtimeSinceStartup();
    const bool pressed = held.x != held_.x || held.y != held_.y;
    held_ = held;
    if (held.x == 0 && held.y == 0) return {};
    if (pressed) {
        nextRepeat_ = now + kRepeatDelay;
        return held;
    }
    if (now + 1e-6 < nextRepeat_) return {};
    // A long frame makes one step, not a burst of them.
    nextRepeat_ = std::max(nextRepeat_ + kRepeatInterval, now);
    return held;
}

engine::GameObject* MenuNavigation::ConfineToHudDialog(engine::Focus& focus) const {
    // A dialog that a panel covers (the lose panel's dim) leaves the focus to what is over it.
    if (hud && hud->activeInHierarchy())
        for (const auto& d : hudDialogs)
            if (d && d->activeInHierarchy()) {
                focus.Confine(d.get());
                if (!focus.Reachable().empty()) return d.get();
            }
    focus.Confine(nullptr);
    return nullptr;
}

void MenuNavigation::LateUpdate() {
    using Controls::MenuHold;
    const engine::Vector2 step = Step();
    if (engine::Input::GetMouseButtonDown(0))
        keysDriven_ = false;
    else if ((held_.x != 0 || held_.y != 0) && !engine::Input::GetMouseButton(0))
        keysDriven_ = true;  // walking by keys or a controller (not the on-screen joystick)

    engine::World& world = *engine::World::current();
    engine::Focus& focus = world.GetService<engine::UIService>().focus();
    MenuHold& hold = world.GetService<MenuHold>();
    const bool inLevel = Managers::GameManager::instance && !world.paused();
    engine::GameObject* onHud = inLevel ? ConfineToHudDialog(focus) : nullptr;
    if (!inLevel) focus.Confine(nullptr);
    const bool modal = inLevel && !onHud && hud && !hud->activeInHierarchy() && !focus.Reachable().empty();
    if (!onHud &&
        (HudPlayed(focus) || (controls && controls->listening()) || (pauseMenu && pauseMenu->tookKeysThisFrame()))) {
        // A direction held into a screen (the arrow that walked the hero when the pause menu
        // opened) first waits out the delay there.
        nextRepeat_ = std::max(nextRepeat_, world.realtimeSinceStartup() + kRepeatDelay);
        hold.Hold({}, false);
        return;
    }
    // Played by keys or a controller, a screen that opens shows its focus at once.
    if (keysDriven_ && !focus.current()) focus.FocusFirst();

    if (step.x != 0 || step.y != 0) focus.Move(step);
    const bool submit = GetKeyDown(KeyCode::Return) || GetKeyDown(KeyCode::PadA);
    const bool cancel = GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::PadB);
    if (submit)
        focus.Submit();
    else if (cancel)
        focus.Cancel();
    if (submit || cancel || step.x != 0 || step.y != 0) keysDriven_ = true;

    if (!onHud && !modal) {
        hold.Hold({}, false);
        return;
    }
    if (submit || cancel)
        for (KeyCode k : {KeyCode::Return, KeyCode::PadA, KeyCode::Escape, KeyCode::PadB})
            if (GetKeyDown(k)) hold.Take(k);
    // What the dialog shows after this frame's press decides what it holds next frame.
    if (onHud) onHud = ConfineToHudDialog(focus);
    if (onHud && focus.CancelButton())
        hold.Hold({KeyCode::Return, KeyCode::PadA, KeyCode::Escape, KeyCode::PadB}, false);
    else if (onHud)
        hold.Hold({KeyCode::Return, KeyCode::PadA}, false);
    else
        hold.Hold({}, hud && !hud->activeInHierarchy() && !focus.Reachable().empty());
}

}  // namespace Halvex::v1::UI
