#include "game/demo/MaterialPulse.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"

namespace Halvex::Demo {

HALVEX_REGISTER(MaterialPulse, engine::Behaviour) { HALVEX_FIELDS(property, low, high, period, value); }

void MaterialPulse::Update() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    // A period of zero or less stops here, before the division below.
    if (!renderer || period <= 0) return;
    if (renderer->sharedMaterials.empty()) renderer->SetMaterials({engine::Material::Create(name())});
    // A triangle wave: low at the start of each period, high half-way through.
    double phase = std::fmod(engine::Time::time() / period, 1.0);
    // With low 0, high 1 and period 2, time 0.5 gives phase 0.25 and value 0.5; time 1.5 gives
    // phase 0.75 and again 0.5, on the way down.
    value = low + (high - low) * static_cast<float>(phase < 0.5 ? phase * 2 : 2 - phase * 2);
    renderer->material()->SetFloat(property, value);
}

}  // namespace Halvex::Demo
