/*
 * Keeps a table with one keyboard and one controller slot per action, and answers the game's input
 * queries from it. Held and Pressed look up both slots, ask the engine about each and drop a key
 * that a dialog holds through MenuHold. A single slot changes only through Bind, which swaps keys
 * between actions, and Load replays the stored names through it on top of the defaults. Shared
 * loads the preferences once; Save writes the table back under the same names.
 */
#include "game/controls/Bindings.h"

#include <algorithm>
#include <map>

#include "engine/platform/Preferences.h"
#include "game/controls/MenuHold.h"

namespace Halvex::v1::Controls {
namespace {

using engine::KeyCode;

struct ActionInfo {
    const char* key;    // its name in the preferences
    const char* label;  // its name on screen
    Binding defaults;
};

// Indexed by Action, so the rows must keep the enum's order: Action::Roll is 1 and reads the
// second row. The first string is part of the preference name, so changing it cuts an action off
// from its stored binding.
constexpr ActionInfo kActions[kActionCount] = {
    {"Attack", "Attack", {KeyCode::Space, KeyCode::PadA}},
    {"Roll", "Roll", {KeyCode::R, KeyCode::PadB}},
    {"Spell1", "Spell 1", {KeyCode::Alpha1, KeyCode::PadY}},
    {"Spell2", "Spell 2", {KeyCode::Alpha2, KeyCode::PadLeftShoulder}},
    {"Spell3", "Spell 3", {KeyCode::Alpha3, KeyCode::PadRightShoulder}},
    {"HealthPotion", "Health potion", {KeyCode::Q, KeyCode::PadLeftTrigger}},
    {"ManaPotion", "Mana potion", {KeyCode::E, KeyCode::PadRightTrigger}},
    {"Context", "Action", {KeyCode::F, KeyCode::PadX}},
    {"Pause", "Pause", {KeyCode::Escape, KeyCode::PadStart}},
};

// A pointer to member lets Bind and Load handle both slots with the same code.
KeyCode Binding::*Slot(KeyCode code) { return Bindings::IsPad(code) ? &Binding::pad : &Binding::key; }

// Not held by a dialog of the running world's menus.
bool Free(KeyCode code) {
    // With no current world, or no MenuHold in it, nothing is held and each key is free.
    const MenuHold* menus = MenuHold::Current();
    return !menus || !menus->Holds(code);
}

}  // namespace

Bindings::Bindings() { ResetDefaults(); }

Bindings& Bindings::Shared() {
    // A function-local static, so the preferences are read on the first call and not again; later
    // changes go through the returned reference.
    static Bindings shared = [] {
        Bindings b;
        b.Load(engine::Preferences::Shared());
        return b;
    }();
    return shared;
}

bool Bindings::Held(Action a) const {
    const Binding& b = Get(a);
    // Each slot is checked against its own hold: while a dialog holds only Space, PadA can still
    // trigger Attack.
    return (engine::Input::GetKey(b.key) && Free(b.key)) || (engine::Input::GetKey(b.pad) && Free(b.pad));
}

bool Bindings::Pressed(Action a) const {
    const Binding& b = Get(a);
    return (engine::Input::GetKeyDown(b.key) && Free(b.key)) || (engine::Input::GetKeyDown(b.pad) && Free(b.pad));
}

// Relies on KeyCode listing the controller buttons last, from PadA up to Count.
bool Bindings::IsPad(KeyCode code) { return code >= KeyCode::PadA && code < KeyCode::Count; }

bool Bindings::Bindable(KeyCode code) {
    switch (code) {
        // Moving, the developer keys and the debug overlay keep their keys.
        case KeyCode::None:
        case KeyCode::Count:
        case KeyCode::W:
        case KeyCode::A:
        case KeyCode::S:
        case KeyCode::D:
        case KeyCode::Up:
        case KeyCode::Down:
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::P:
        case KeyCode::F1: return false;
        default: return code > KeyCode::None && code < KeyCode::Count;
    }
}

bool Bindings::Bind(Action a, KeyCode code) {
    if (!Bindable(code)) return false;
    KeyCode Binding::*slot = Slot(code);
    Binding& mine = table_[Index(a)];
    // Hands this action's old key to whichever action has the new one. With the defaults, binding
    // Attack to R finds Roll on R, so Roll gets Space and Attack gets R. This must run before the
    // slot below is overwritten, or the old key would be lost.
    for (Binding& other : table_)
        if (&other != &mine && other.*slot == code) other.*slot = mine.*slot;
    mine.*slot = code;
    return true;
}

void Bindings::ResetDefaults() {
    for (int i = 0; i < kActionCount; ++i) table_[i] = kActions[i].defaults;
}

void Bindings::Load(const engine::Preferences& prefs) {
    // Starting from the defaults gives each slot a valid key, so a skipped entry still leaves
    // something bound.
    ResetDefaults();
    for (int i = 0; i < kActionCount; ++i)
        for (auto [prefix, slot] : {std::pair{"key.", &Binding::key}, std::pair{"pad.", &Binding::pad}}) {
            const std::string name = prefs.GetString(prefix + std::string(kActions[i].key));
            const KeyCode code = engine::KeyCodeFromName(name);
            // Also skips a key stored under the wrong device, such as a pad button under "key.",
            // since Bind picks the slot from the code and would change the other one. A skipped
            // slot keeps its current key, which may have been swapped in by an earlier entry.
            if (name.empty() || !Bindable(code) || Slot(code) != slot) continue;
            Bind(static_cast<Action>(i), code);
        }
}

void Bindings::Save(engine::Preferences& prefs) const {
    // Writes all actions, defaults included, so a later change in kActions does not reach actions
    // whose saved names still load.
    for (int i = 0; i < kActionCount; ++i) {
        prefs.SetString("key." + std::string(kActions[i].key), engine::KeyCodeName(table_[i].key));
        prefs.SetString("pad." + std::string(kActions[i].key), engine::KeyCodeName(table_[i].pad));
    }
}

const char* Bindings::ActionLabel(Action a) { return kActions[Index(a)].label; }

std::string Bindings::KeyLabel(KeyCode code) {
    static const std::map<KeyCode, const char*> labels{{KeyCode::None, "-"},
                                                       {KeyCode::Escape, "Esc"},
                                                       {KeyCode::Return, "Enter"},
                                                       {KeyCode::LeftShift, "Shift"},
                                                       {KeyCode::RightShift, "Right Shift"},
                                                       {KeyCode::LeftControl, "Ctrl"},
                                                       {KeyCode::RightControl, "Right Ctrl"},
                                                       {KeyCode::LeftAlt, "Alt"},
                                                       {KeyCode::PadA, "Pad A"},
                                                       {KeyCode::PadB, "Pad B"},
                                                       {KeyCode::PadX, "Pad X"},
                                                       {KeyCode::PadY, "Pad Y"},
                                                       {KeyCode::PadLeftShoulder, "LB"},
                                                       {KeyCode::PadRightShoulder, "RB"},
                                                       {KeyCode::PadLeftTrigger, "LT"},
                                                       {KeyCode::PadRightTrigger, "RT"},
                                                       {KeyCode::PadStart, "Start"},
                                                       {KeyCode::PadBack, "Back"}};
    auto it = labels.find(code);
    return it != labels.end() ? it->second : engine::KeyCodeName(code);
}

}  // namespace Halvex::v1::Controls
