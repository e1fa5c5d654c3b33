/*
 * Every physics step moves the camera towards a point derived from target and turns it to match.
 * The other methods steer it only by changing shared fields: RotateView sets a reference for the
 * target to turn to, and StartCameraView swaps target, smooth and lookSpeed until its coroutine
 * puts following values back.
 */
#include "game/cameras/CameraLook.h"

#include <limits>

#include "engine/core/Time.h"
#include "game/managers/UIManager.h"

namespace Halvex::v1::Cameras {

HALVEX_REGISTER(CameraLook, engine::Behaviour) {
    HALVEX_FIELDS(target, smooth, offset, refVector, rotation, desiredAngel, viewDuration, lookSpeed,
                  defaultCameraTarget, refCamTarget, rotateCamView, startViewDuration, endViewDuraion, uiManager);
    HALVEX_METHODS(RotateView);
}

void CameraLook::Start() {
    if (target) offset = transform()->position() - target->position();
    defaultCameraTarget = target;
    lookSpeed = kLookSpeed;
    uiManager = Managers::UIManager::instance;
}

void CameraLook::FixedUpdate() {
    if (!target) return;
    float dt = engine::Time::deltaTime();
    desiredAngel = target->eulerAngles().y;
    rotation = engine::Quaternion::Euler(0, desiredAngel, 0);
    // Only yaw turns the offset, so a pitching target doesn't swing the camera. An offset of (0,
    // 5, -8) at yaw 90 becomes (-8, 5, 0).
    engine::Vector3 desired = target->position() + rotation * offset;
    engine::Transform* self = transform();
    // refVector carries the velocity from step to step. With a step of 0.02 s, smooth 5 gives a
    // damping time of 0.1 s and the shot's 100 gives 2 s.
    self->SetPosition(engine::Vector3::SmoothDamp(self->position(), desired, refVector, smooth * dt,
                                                  std::numeric_limits<float>::infinity(), dt));
    self->SetRotation(engine::Quaternion::Slerp(self->rotation(), target->rotation(), lookSpeed * dt));
    if (rotateCamView && refCamTarget) {
        target->SetRotation(engine::Quaternion::Slerp(target->rotation(), refCamTarget->rotation(), dt));
        if (target->rotation() == refCamTarget->rotation()) rotateCamView = false;
    }
}

void CameraLook::RotateView(engine::Transform* refTarget) {
    // Passing null cancels a turn in progress.
    refCamTarget = refTarget;
    rotateCamView = refTarget != nullptr;
}

void CameraLook::StartCameraView(engine::Transform* _refCamViewTarget, float duration) {
    if (uiManager) uiManager->ToggleInGameUI(false);
    viewDuration = duration;
    target = _refCamViewTarget;
    smooth = kShotSmooth;
    lookSpeed = kShotLookSpeed;
    startViewDuration = duration;
    endViewDuraion = duration * 0.5f * 0.2f;
    StartCoroutine(CameraShot(duration));
}

engine::Coroutine CameraLook::CameraShot(float duration) {
    co_await engine::WaitForSeconds(duration);
    smooth = kReturnSmooth;
    lookSpeed = kLookSpeed;
    // The camera returns to the target recorded in Start, not to whatever it followed just before
    // the shot.
    target = defaultCameraTarget;
    co_await engine::WaitForSeconds(duration * 0.5f * 0.2f);
    smooth = kSettledSmooth;
    if (uiManager) uiManager->ToggleInGameUI(true);
}

}  // namespace Halvex::v1::Cameras
