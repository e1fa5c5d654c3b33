#include "game/managers/GameManager.h"

namespace Halvex::v1::Managers {

engine::Ref<GameManager> GameManager::instance;

HALVEX_REGISTER(GameManager, engine::Behaviour) {
    t.Field("player", &GameManager::player);
}

void GameManager::Awake() { instance = this; }

}  // namespace Halvex::v1::Managers
