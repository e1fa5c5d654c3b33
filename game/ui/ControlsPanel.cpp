/*
 * Lets the player rebind actions through one piece of state, listening_, which is -1 when idle and
 * otherwise the index of the waiting action. Listen sets it, and Capture has to be called while it
 * is set, in the frame a key goes down, to turn that key into a binding. Changes go to the shared
 * Bindings, then Store saves them and redraws the rows through Refresh.
 */
#include "game/ui/ControlsPanel.h"

#include "engine/core/Debug.h"
#include "engine/platform/Preferences.h"
#include "game/controls/Bindings.h"

namespace Halvex::v1::UI {

using Controls::Bindings;

HALVEX_REGISTER(ControlsPanel, engine::Behaviour) {
    HALVEX_FIELDS(keyLabels, padLabels, hint);
    HALVEX_METHODS(Listen, ResetDefaults);
}

namespace {
constexpr const char* kIdleHint = "Click an action, then press its new key or controller button";
constexpr const char* kListeningHint = "Press a key or a controller button (Esc: keep the old one)";
}  // namespace

void ControlsPanel::OnEnable() {
    listening_ = -1;
    Refresh();
}

void ControlsPanel::Listen(int action) {
    if (action < 0 || action >= Controls::kActionCount) {
        engine::Debug::LogWarning("ControlsPanel.Listen: no action " + std::to_string(action));
        return;
    }
    // Clicking a second row while one is waiting just moves the wait, so at most one row shows
    // "...".
    listening_ = action;
    Refresh();
}

void ControlsPanel::ResetDefaults() {
    Bindings::Shared().ResetDefaults();
    listening_ = -1;
    Store();
}

bool ControlsPanel::Capture() {
    if (listening_ < 0) return false;
    // Codes are tried in ascending order from 1, so code 0 is never bound. If codes 10 and 20 go
    // down together, 10 is tried first, and 20 only if Bind returns false for 10.
    for (int k = 1; k < static_cast<int>(engine::KeyCode::Count); ++k) {
        const auto code = static_cast<engine::KeyCode>(k);
        if (!engine::Input::GetKeyDown(code)) continue;
        // Escape is tested before Bind, so it can never become a binding from this panel.
        if (code == engine::KeyCode::Escape) {
            listening_ = -1;
            Refresh();
            return true;
        }
        if (!Bindings::Shared().Bind(static_cast<Controls::Action>(listening_), code)) continue;
        listening_ = -1;
        Store();
        return true;
    }
    return false;
}

void ControlsPanel::Store() {
    engine::Preferences& prefs = engine::Preferences::Shared();
    Bindings::Shared().Save(prefs);
    // A failed save is in the platform log; the bindings still hold for this session.
    (void)prefs.Save();
    Refresh();
}

void ControlsPanel::Refresh() {
    const Bindings& b = Bindings::Shared();
    for (int i = 0; i < Controls::kActionCount; ++i) {
        const Controls::Binding& k = b.Get(static_cast<Controls::Action>(i));
        const bool waiting = i == listening_;
        // The label lists come from scene data and may be shorter than the action count or have
        // empty entries; such rows are skipped.
        if (i < static_cast<int>(keyLabels.size()) && keyLabels[i])
            keyLabels[i]->text = waiting ? "..." : Bindings::KeyLabel(k.key);
        if (i < static_cast<int>(padLabels.size()) && padLabels[i])
            padLabels[i]->text = waiting ? "..." : Bindings::KeyLabel(k.pad);
    }
    if (hint) hint->text = listening_ >= 0 ? kListeningHint : kIdleHint;
}

}  // namespace Halvex::v1::UI
