/*
 * Tracks the current world's enabled lights in a service list, appended on enable and erased on
 * disable, so the front entry is the light main() returns. Both queries yield null or an empty
 * list when there is no world or no list yet.
 */
#include "engine/media/Light.h"

#include <algorithm>

#include "engine/core/Service.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class LightList final : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Lights;
    explicit LightList(World&) {}
    std::vector<Light*> lights;
};

}  // namespace

HALVEX_REGISTER(Light, Component) { HALVEX_FIELDS(color, intensity, shadows); }

void Light::OnEnable() { World::current()->GetService<LightList>().lights.push_back(this); }

void Light::OnDisable() {
    if (auto* list = World::current()->FindService<LightList>()) std::erase(list->lights, this);
}

std::vector<Light*> Light::allLights() {
    World* w = World::current();
    auto* list = w ? w->FindService<LightList>() : nullptr;
    return list ? list->lights : std::vector<Light*>{};
}

// Reads the list in place, avoiding the copy allLights() makes.
Light* Light::main() {
    World* w = World::current();
    auto* list = w ? w->FindService<LightList>() : nullptr;
    return list && !list->lights.empty() ? list->lights.front() : nullptr;
}

}  // namespace engine
