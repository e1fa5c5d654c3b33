/*
 * Records what the menus hold and answers whether a key is theirs. Hold replaces the previous set
 * and stamps the frame, and that set lapses by itself; keys passed to Take last until released
 * instead.
 */
#include "game/controls/MenuHold.h"

#include "engine/core/World.h"

namespace Halvex::v1::Controls {

const MenuHold* MenuHold::Current() {
    const engine::World* w = engine::World::current();
    return w ? w->FindService<MenuHold>() : nullptr;
}

void MenuHold::Hold(std::initializer_list<engine::KeyCode> keys, bool game) {
    // Only released keys are dropped, so one still down survives the new hold.
    for (size_t i = 0; i < taken_.size(); ++i)
        if (taken_.test(i) && !engine::Input::GetKey(static_cast<engine::KeyCode>(i))) taken_.reset(i);
    keys_.reset();
    for (engine::KeyCode k : keys) keys_.set(Index(k));
    game_ = game;
    frame_ = world_.frameCount();
}

void MenuHold::Take(engine::KeyCode key) { taken_.set(Index(key)); }

// Held at frame 100, this is true for frames 100 and 101 and false from 102.
bool MenuHold::Fresh() const { return world_.frameCount() >= frame_ && world_.frameCount() <= frame_ + 1; }

bool MenuHold::Holds(engine::KeyCode key) const {
    const size_t i = Index(key);
    if (taken_.test(i) && engine::Input::GetKey(key)) return true;
    return Fresh() && (game_ || keys_.test(i));
}

bool MenuHold::HoldsGame() const { return Fresh() && game_; }

}  // namespace Halvex::v1::Controls
