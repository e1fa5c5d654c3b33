#pragma once
// The game actions a player drives from a keyboard or a game controller, and which key and which
// controller button does each. Every action has one keyboard key and one controller button; the
// player rebinds them in the settings, and the choice lives in the preferences ("key.<Action>"
// and "pad.<Action>", each the engine's key name).
#include <array>
#include <string>

#include "engine/input/Input.h"

namespace engine {
class Preferences;
}

namespace Halvex::v1::Controls {

enum class Action { Attack, Roll, Spell1, Spell2, Spell3, HealthPotion, ManaPotion, Context, Pause, Count };
constexpr int kActionCount = static_cast<int>(Action::Count);

struct Binding {
    engine::KeyCode key = engine::KeyCode::None;
    engine::KeyCode pad = engine::KeyCode::None;
};

class Bindings {
public:
    // The defaults: Space, R, 1, 2, 3, Q, E, F, Escape on the keyboard; A, B, Y, left and right
    // shoulder, left and right trigger, X, Start on a controller.
    Bindings();

    // The game's bindings, read from the shared preferences on first use.
    static Bindings& Shared();

    const Binding& Get(Action a) const { return table_[Index(a)]; }
    // Held or pressed this frame, by key or by controller button, unless a dialog holds that key
    // (MenuHold).
    bool Held(Action a) const;
    bool Pressed(Action a) const;

    // A controller button binds the action's pad slot, any other key its keyboard slot. Keys kept
    // for moving and for the developer tools cannot be bound (false, nothing changes). An action
    // that had the key before takes this action's old one, so no key drives two actions.
    bool Bind(Action a, engine::KeyCode code);
    static bool Bindable(engine::KeyCode code);
    static bool IsPad(engine::KeyCode code);
    void ResetDefaults();

    // Unknown or unbindable names in the store leave the default; a key named twice drives the
    // action read last, the other gets that one's old key.
    void Load(const engine::Preferences& prefs);
    void Save(engine::Preferences& prefs) const;

    // "Attack", "Spell 1", "Health potion"...
    static const char* ActionLabel(Action a);
    // What the settings show for a key: "Space", "1", "Esc", "Pad A", "Start", "LT"...
    static std::string KeyLabel(engine::KeyCode code);

private:
    static size_t Index(Action a) { return static_cast<size_t>(a); }
    std::array<Binding, kActionCount> table_;
};

}  // namespace Halvex::v1::Controls
