#pragma once
// A pull zone around a block: while the hero stands in it (not already pulling) it registers
// `ownerBlock` with the level manager and shows the pull button; leaving hides the button. The
// pull button acts only on a registered stone (StoneOwnl), so a block zone alone moves nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Halvex::v1::Characters {
class Player;
}
namespace Halvex::v1::Managers {
class GameManager;
class UIManager;
}  // namespace Halvex::v1::Managers

namespace Halvex::v1::Events {

class BlockEvent : public engine::Behaviour {
    HALVEX_TYPE(BlockEvent)
public:
    engine::Ref<engine::GameObject> ownerBlock;

protected:
    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    engine::Ref<Managers::GameManager> gManager;
    engine::Ref<Managers::UIManager> uiManager;
    engine::Ref<Characters::Player> player;
};

}  // namespace Halvex::v1::Events
