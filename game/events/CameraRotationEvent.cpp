/*
 * Turns the follow camera once and rearranges the zones around it. Start takes the camera rig from
 * the GameManager, and the trigger works through its steps even without a rig.
 */
#include "game/events/CameraRotationEvent.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "game/cameras/CameraLook.h"
#include "game/managers/GameManager.h"

namespace Halvex::v1::Events {

HALVEX_REGISTER(CameraRotationEvent, Extension) { HALVEX_FIELDS(blocker, cam, gManager, extensions); }

void CameraRotationEvent::Start() {
    gManager = Managers::GameManager::instance;
    if (gManager) cam = gManager->camLook;
    if (!cam) engine::Debug::LogWarning(name() + ": CameraRotationEvent has no camera rig (GameManager.camLook)");
}

void CameraRotationEvent::OnTriggerEnter(engine::Collider* other) {
    if (!other->CompareTag("Player")) return;
    if (cam) cam->RotateView(transform());
    // This comes before the extensions loop, so a zone that lists itself with toggleState true
    // ends up active again.
    gameObject()->SetActive(false);
    for (const auto& b : blocker)
        if (b) b->SetActive(true);
    for (const auto& e : extensions)
        if (e) e->gameObject()->SetActive(e->toggleState);
}

}  // namespace Halvex::v1::Events
