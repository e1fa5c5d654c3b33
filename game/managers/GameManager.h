#pragma once
#include "engine/core/Behaviour.h"
#include "game/characters/Player.h"

namespace Halvex::v1::Managers {

// The manager of the running level; it exists only while a level scene is loaded, which is how
// the rest of the game tells a level from the menus.
class GameManager : public engine::Behaviour {
    HALVEX_TYPE(GameManager)
public:
    static engine::Ref<GameManager> instance;

    engine::Ref<Characters::Player> player;

protected:
    void Awake() override;
};

}  // namespace Halvex::v1::Managers
