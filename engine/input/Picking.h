#pragma once
// Taps on objects of the world. At the start of each update phase, right after the input model
// is sampled, a primary pointer press becomes a tap: the pointer ray provider turns the pointer
// into a ray, and the first collider the physics raycast meets on it (trigger volumes included,
// "Ignore Raycast" excluded) gets OnMouseDown on every active, enabled behaviour of its object.
#include <functional>

#include "engine/core/Service.h"
#include "engine/math/Vector.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class World;

namespace Picking {

// A tap on whatever the ray meets first; returns the collider tapped, or nullptr.
Collider* TapAt(const Ray& ray);

// Turns a pointer position (screen pixels, origin bottom-left) into a ray; false when there
// is no camera to cast from. Set by whoever owns cameras; pointer taps need it.
using PointerRayProvider = std::function<bool(Vector2 screenPoint, Ray& ray)>;
void SetPointerRayProvider(PointerRayProvider provider);

}  // namespace Picking

// Turns pointer presses into taps, once the input service has sampled the frame's input.
class PickingService final : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Picking;
    explicit PickingService(World& world);
    void PreUpdate() override;

    Picking::PointerRayProvider rayProvider;
};

}  // namespace engine
