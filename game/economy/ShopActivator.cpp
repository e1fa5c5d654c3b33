#include "game/economy/ShopActivator.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIService.h"
#include "game/economy/PlayerUpgrade.h"

namespace Halvex::v1::UI {

HALVEX_REGISTER(ShopActivator, engine::Behaviour) {}

// A tap meant for a widget drawn over the hut (the upgrade panel covers it) is not a tap on it.
void ShopActivator::OnMouseDown() {
    engine::Vector3 pointer = engine::Input::mousePosition();
    if (engine::World::current()->GetService<engine::UIService>().Raycast({pointer.x, pointer.y})) return;
    if (PlayerUpgrade* upgrade = PlayerUpgrade::instance.get())
        upgrade->ToggleShop();
    else
        engine::Debug::LogWarning("ShopActivator: there is no PlayerUpgrade in this scene");
}

}  // namespace Halvex::v1::UI
