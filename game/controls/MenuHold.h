#pragma once
// What a dialog over a running level takes from the game while it holds the menu focus: the
// keys that drive the focus, and for a dialog that hides the HUD the whole game input (actions
// and movement axes), so the hero neither walks nor swings while the player reads or chooses.
// A key a dialog used stays its own until released, so the A that closes a talk does not swing
// the sword on the frames after. The menus say what they hold once a frame, after the frame's
// behaviours; that holds until they say again, at the latest through the next frame.
#include <bitset>
#include <cstdint>
#include <initializer_list>

#include "engine/input/Input.h"

namespace engine {
class World;
}

namespace Halvex::v1::Controls {

class MenuHold {
public:
    static MenuHold& Shared();

    // `keys` do nothing in the game; with `game`, no game action and no movement axis does. Keys
    // taken before and released since are given back.
    void Hold(std::initializer_list<engine::KeyCode> keys, bool game);
    // `key` does nothing in the game while it stays down, whatever is held next.
    void Take(engine::KeyCode key);

    bool Holds(engine::KeyCode key) const;
    // The game's own input (actions and movement) stands still.
    bool HoldsGame() const;

private:
    bool Fresh() const;
    static size_t Index(engine::KeyCode k) { return static_cast<size_t>(k); }
    std::bitset<static_cast<size_t>(engine::KeyCode::Count)> keys_;
    std::bitset<static_cast<size_t>(engine::KeyCode::Count)> taken_;
    bool game_ = false;
    const engine::World* world_ = nullptr;  // compared only: what was said for another world is void
    int64_t frame_ = -1;
};

}  // namespace Halvex::v1::Controls
