#include "engine/input/Picking.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

PickingService::PickingService(World& world) {
    // Taps read the frame's pointer, so the frame's input must be sampled first.
    world.GetService<InputService>();
}

void PickingService::PreUpdate() {
    if (!rayProvider || !Input::GetMouseButtonDown(0)) return;
    Vector3 pointer = Input::mousePosition();
    Ray ray;
    bool have = false;
    try {
        have = rayProvider(Vector2{pointer.x, pointer.y}, ray);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("pointer ray: ") + e.what());
    }
    if (have) Picking::TapAt(ray);
}

namespace Picking {

Collider* TapAt(const Ray& ray) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, Mathf::Infinity, Physics::kDefaultRaycastLayers, hit, QueryTriggers::Collide))
        return nullptr;
    Collider* c = hit.collider.get();
    Ref<Collider> tapped = hit.collider;
    GameObject* go = c->gameObject();
    // Handlers may add components (those are not told); once one removes a component or the
    // collider goes, the rest are not told. A failing handler is logged and the others still run.
    std::vector<Behaviour*> receivers;
    for (const auto& comp : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(comp.get())) receivers.push_back(b);
    const auto version = go->componentsVersion();
    for (Behaviour* b : receivers) {
        if (!tapped || go->componentsVersion() != version) break;
        if (!b->isActiveAndEnabled()) continue;
        try {
            b->SendMouseDown();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("OnMouseDown: ") + e.what());
        }
    }
    return c;
}

void SetPointerRayProvider(PointerRayProvider provider) {
    if (World* w = World::current()) w->GetService<PickingService>().rayProvider = std::move(provider);
}

}  // namespace Picking
}  // namespace engine
