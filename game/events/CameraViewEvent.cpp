/*
 * Hands a single timed shot to the camera rig found at Start; the rig does the timing, and the
 * zone keeps no state beyond being active or not.
 */
#include "game/events/CameraViewEvent.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "game/cameras/CameraLook.h"
#include "game/managers/GameManager.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(CameraViewEvent, Extension) { HALVEX_FIELDS(cameraViewTarget, duration, gManager, cam); }

void CameraViewEvent::Start() {
    gManager = Managers::GameManager::instance;
    if (gManager) cam = gManager->camLook;
    if (!cam) engine::Debug::LogWarning(name() + ": CameraViewEvent has no camera rig (GameManager.camLook)");
    if (!cameraViewTarget) engine::Debug::LogWarning(name() + ": CameraViewEvent has no cameraViewTarget");
}

void CameraViewEvent::OnTriggerStay(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    if (cam && cameraViewTarget) cam->StartCameraView(cameraViewTarget.get(), duration);
    // This lies outside the check above, so the hero's first contact uses up the zone even when
    // the rig or target is missing.
    gameObject()->SetActive(false);
}

}  // namespace Halvex::v1::Events
