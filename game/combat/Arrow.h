#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/combat/DamageZone.h"

namespace Halvex::v1::Conbact {

// An archer's arrow. Held until `released`, then flies along its forward; touching a collider
// with its volume's receiver tag switches the volume on. It retires (inactive, under
// "ObjectCaches", to be taken out again for the next shot) 0.1 s after the first touch, or 3 s
// after it was switched on.
class Arrow : public engine::Behaviour {
    HALVEX_TYPE(Arrow)
public:
    static constexpr float kLifetime = 3.0f;   // seconds from creation
    static constexpr float kHitRetire = 0.1f;  // seconds from the first touch

    float speed = 0;  // world units per second
    engine::Ref<DamageZone> dz;
    bool released = false;

    void Disable();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;

private:
    engine::Ref<engine::Transform> objectCaches;
};

}  // namespace Halvex::v1::Conbact
