#pragma once
// A camera-turn zone: when the hero walks in, the follow camera takes the zone's orientation as
// its new heading, the blockers appear (closing the way back), the listed zones are armed or
// disarmed as their own toggleState says, and the zone switches itself off.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/events/Extension.h"

namespace Halvex::v1::Cameras {
class CameraLook;
}
namespace Halvex::v1::Managers {
class GameManager;
}

namespace Halvex::v1::Events {

class CameraRotationEvent : public Extension {
    HALVEX_TYPE(CameraRotationEvent)
public:
    std::vector<engine::Ref<engine::GameObject>> blocker;
    std::vector<engine::Ref<Extension>> extensions;

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Ref<Cameras::CameraLook> cam;
    engine::Ref<Managers::GameManager> gManager;
};

}  // namespace Halvex::v1::Events
