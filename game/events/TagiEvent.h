#pragma once
// The entrance of the Tagi room. While the hero stands at it, it registers with the level manager
// and offers the enter button, which moves the hero inside and hands the view to the interior
// camera. Once the hero carries the stick, the room's exit appears (checked every physics step,
// wherever the hero is).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/media/Camera.h"
#include "game/managers/ContextEvent.h"

namespace Halvex::v1::Events {

class TagiEvent : public Managers::ContextEvent {
    HALVEX_TYPE(TagiEvent)
public:
    engine::Ref<engine::Transform> interiorSpawnPoint;
    engine::Ref<engine::Transform> camTarget;  // the camera rig's target, turned with the hero
    engine::Ref<engine::Camera> battleCam;
    engine::Ref<engine::Camera> tagiCam;
    engine::Ref<engine::GameObject> exitEvent;  // holds the room's ExitTagiEvent, hidden at first

    void Activate() override;

protected:
    void FixedUpdate() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

}  // namespace Halvex::v1::Events
