/*
 * A call copies the camera rig's rotation, tipped by a fixed -90 degrees about x, onto the bar and
 * turns the health ratio into the fill's local x scale.
 */
#include "game/ai/HealthBar.h"

#include "engine/core/GameObject.h"

namespace Halvex::v1::AI {

HALVEX_REGISTER(HealthBar, engine::Behaviour) { HALVEX_FIELDS(bar, cam, lookRot, scaleFactor, wantDegrees); }

void HealthBar::Start() {
    if (engine::GameObject* rig = engine::GameObject::Find("CameraTargetMain")) cam = rig->transform();
    wantDegrees = engine::Quaternion::Euler(-90, 0, 0);
}

void HealthBar::UpdateHealthbar(float currentHealth, float maxHealth) {
    if (!cam) return;
    transform()->SetRotation(cam->rotation() * wantDegrees);
    float r = currentHealth / maxHealth;
    // Negative health also ends here: -20 of 400 gives -0.05, drawn as 0.03.
    if (r <= kMinFill) r = kMinFill;
    if (!bar) return;
    const engine::Vector3 s = bar->localScale();
    bar->SetLocalScale({r, s.y, s.z});
}

}  // namespace Halvex::v1::AI
