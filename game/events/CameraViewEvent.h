#pragma once
// A camera-shot zone: the first time the hero stands in it, the camera looks at
// `cameraViewTarget` for `duration` seconds with the HUD hidden, and the zone switches itself off.
#include "engine/core/Transform.h"
#include "game/events/Extension.h"

namespace Halvex::v1::Cameras {
class CameraLook;
}
namespace Halvex::v1::Managers {
class GameManager;
}

namespace Halvex::v1::Events {

class CameraViewEvent : public Extension {
    HALVEX_TYPE(CameraViewEvent)
public:
    engine::Ref<engine::Transform> cameraViewTarget;
    float duration = 0;  // seconds

protected:
    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;

private:
    engine::Ref<Managers::GameManager> gManager;
    engine::Ref<Cameras::CameraLook> cam;
};

}  // namespace Halvex::v1::Events
