/*
 * Each frame turns the two movement axes into a step and a facing, then counts down a flash timer
 * that Space restarts and writes its state to the renderers' materials.
 */
#include "game/demo/AxisMover.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ShaderProperties.h"

namespace Halvex::Demo {

HALVEX_REGISTER(AxisMover, engine::Behaviour) { HALVEX_FIELDS(speed, limit, hitSound, flash); }

void AxisMover::Update() {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    engine::Vector3 move{engine::Input::GetAxis("Horizontal"), 0, engine::Input::GetAxis("Vertical")};
    // The squared length 1e-4 means a tilt of 0.01; at or below it the last facing stays, since a
    // zero vector gives no direction to look along.
    if (move.sqrMagnitude() > 1e-4f) {
        // Axes (1, 1) have length 1.41 and are cut to 1, so diagonals are no faster, while half a
        // tilt still gives half speed.
        engine::Vector3 p = transform()->position() + engine::Vector3::ClampMagnitude(move, 1) * (speed * dt);
        p.x = std::clamp(p.x, -limit, limit);
        p.z = std::clamp(p.z, -limit, limit);
        transform()->SetPosition(p);
        transform()->SetRotation(engine::Quaternion::LookRotation(move));
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        flash = 0.15f;
        if (auto* source = GetComponent<engine::AudioSource>(); source && hitSound) source->PlayOneShot(hitSound);
    }
    flash = std::max(0.0f, flash - dt);
    for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (r->sharedMaterials.empty()) r->SetMaterials({engine::Material::Create(name())});
        r->material()->SetInt(engine::ShaderProperty::kHitFlash, flash > 0 ? 1 : 0);
    }
}

}  // namespace Halvex::Demo
