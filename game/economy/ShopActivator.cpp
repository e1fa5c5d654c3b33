#include "game/economy/ShopActivator.h"

#include "engine/core/Debug.h"
#include "game/economy/PlayerUpgrade.h"

namespace Halvex::v1::UI {

HALVEX_REGISTER(ShopActivator, engine::Behaviour) {}

void ShopActivator::OnMouseDown() {
    if (PlayerUpgrade* upgrade = PlayerUpgrade::instance.get()) upgrade->ToggleShop();
    else engine::Debug::LogWarning("ShopActivator: there is no PlayerUpgrade in this scene");
}

}  // namespace Halvex::v1::UI
