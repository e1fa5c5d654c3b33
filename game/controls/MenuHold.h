#pragma once
// What a dialog over a running level takes from the game while it holds the menu focus: the
// keys that drive the focus, and for a dialog that hides the HUD the whole game input (actions
// and movement axes), so the hero neither walks nor swings while the player reads or chooses.
// A key a dialog used stays its own until released, so the A that closes a talk does not swing
// the sword on the frames after. The menus say what they hold once a frame, after the frame's
// behaviours; that holds until they say again, at the latest through the next frame.
// One a world: what the menus of one world hold never reaches another.
#include <bitset>
#include <cstdint>
#include <initializer_list>

#include "engine/core/Service.h"
#include "engine/input/Input.h"

namespace Halvex::v1::Controls {

class MenuHold : public engine::Service {
public:
    static constexpr engine::ServiceOrder kOrder = engine::ServiceOrder::UI;
    explicit MenuHold(engine::World& world) : world_(world) {}

    // The current world's, or null where its menus never held anything.
    static const MenuHold* Current();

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
    engine::World& world_;
    std::bitset<static_cast<size_t>(engine::KeyCode::Count)> keys_;
    std::bitset<static_cast<size_t>(engine::KeyCode::Count)> taken_;
    bool game_ = false;
    int64_t frame_ = -1;
};

}  // namespace Halvex::v1::Controls
