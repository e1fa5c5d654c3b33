#pragma once
// The level's follow camera. It keeps the offset it had from `target` at start, turned with the
// target's yaw, glides there with critically damped smoothing (damping time `smooth` x step time)
// and turns towards the target's orientation. A heading turn (RotateView) turns the target itself
// until it matches a reference; a camera shot (StartCameraView) lends the camera to another
// target for `duration` seconds with the HUD hidden, then settles for a tenth of that.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace Halvex::v1::Managers {
class UIManager;
}

namespace Halvex::v1::Cameras {

class CameraLook : public engine::Behaviour {
    HALVEX_TYPE(CameraLook)
public:
    static constexpr float kLookSpeed = 10;     // turning fraction per second while following
    static constexpr float kShotLookSpeed = 1;  // ... during a shot
    static constexpr float kShotSmooth = 100;   // damping factor during a shot
    static constexpr float kReturnSmooth = 10;  // ... while returning from a shot
    static constexpr float kSettledSmooth = 5;  // ... once settled after a shot

    engine::Ref<engine::Transform> target;
    float smooth = 0;

    void RotateView(engine::Transform* refTarget);
    // A camera shot of `duration` seconds on `_refCamViewTarget`.
    void StartCameraView(engine::Transform* _refCamViewTarget, float duration);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Coroutine CameraShot(float duration);

    engine::Vector3 offset;
    engine::Vector3 refVector;
    engine::Quaternion rotation;
    float desiredAngel = 0;
    float viewDuration = 0;
    float lookSpeed = 0;
    engine::Ref<engine::Transform> defaultCameraTarget;
    engine::Ref<engine::Transform> refCamTarget;
    bool rotateCamView = false;
    float startViewDuration = 0;  // seconds of the running shot
    float endViewDuraion = 0;     // seconds of settling after it
    engine::Ref<Managers::UIManager> uiManager;
};

}  // namespace Halvex::v1::Cameras
