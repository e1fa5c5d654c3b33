#include "game/controls/MenuHold.h"

#include "engine/core/World.h"

namespace Halvex::v1::Controls {

MenuHold& MenuHold::Shared() {
    static MenuHold shared;
    return shared;
}

void MenuHold::Hold(std::initializer_list<engine::KeyCode> keys, bool game) {
    for (size_t i = 0; i < taken_.size(); ++i)
        if (taken_.test(i) && !engine::Input::GetKey(static_cast<engine::KeyCode>(i))) taken_.reset(i);
    keys_.reset();
    for (engine::KeyCode k : keys) keys_.set(Index(k));
    game_ = game;
    world_ = engine::World::current();
    frame_ = world_ ? world_->frameCount() : -1;
}

void MenuHold::Take(engine::KeyCode key) { taken_.set(Index(key)); }

bool MenuHold::Fresh() const {
    const engine::World* w = engine::World::current();
    // The frame count never goes back within a world: one that does is another world at the
    // same address.
    return w && w == world_ && w->frameCount() >= frame_ && w->frameCount() <= frame_ + 1;
}

bool MenuHold::Holds(engine::KeyCode key) const {
    const size_t i = Index(key);
    if (taken_.test(i) && engine::Input::GetKey(key)) return true;
    return Fresh() && (game_ || keys_.test(i));
}

bool MenuHold::HoldsGame() const { return Fresh() && game_; }

}  // namespace Halvex::v1::Controls
