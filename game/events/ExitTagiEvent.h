#pragma once
// The exit of the Tagi room. While the hero stands at it, it registers with the level manager and
// offers the exit button, which puts the hero back outside with the follow camera snapping there
// (its smoothing off for 0.2 s), switches the entrance off for good and re-arms the camera zones.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/media/Camera.h"
#include "game/managers/ContextEvent.h"

namespace Halvex::v1::Events {

class TagiEvent;

class ExitTagiEvent : public Managers::ContextEvent {
    HALVEX_TYPE(ExitTagiEvent)
public:
    static constexpr float kSnapSeconds = 0.2f;

    std::vector<engine::Ref<engine::GameObject>> cameraViewEvents;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::Transform> camTarget;
    engine::Ref<engine::Camera> battleCam;
    engine::Ref<engine::Camera> tagiCam;
    engine::Ref<TagiEvent> tagiEvent;

    void Activate() override;

protected:
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    engine::Coroutine RestoreSmoothing();

    float sm = 0;
};

}  // namespace Halvex::v1::Events
