#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ShaderProperties.h"

// The lucky spin's token coin. While the pointer is held (and the wheel is idle) it follows the
// pointer's hit on `layer`; released over the slot (tagged "TokenReceiver") it sits there and
// arms the wheel, released anywhere else it goes back to rest and disarms it. Without tokens it
// cannot be picked up. Placing it costs nothing. Its renderers glow while it sits in the slot.
// Its animator's "State" is 1 in the slot, 2 while the wheel spins, 3 back at rest.
class Token : public engine::Behaviour {
    HALVEX_TYPE(Token)
public:
    static constexpr const char* kGlowProperty = engine::ShaderProperty::kGlow;

    int layer = 0;  // layer mask of what the pointer ray can hit
    bool hasTokenReceiver = false;
    engine::Vector3 defaultPos;
    engine::Vector3 receiverPos;
    engine::Vector3 defaultRot;  // Euler angles, degrees: at rest
    engine::Vector3 dragRot;     // Euler angles, degrees: dragged or in the slot
    engine::Ref<engine::Animator> ani;
    std::vector<engine::Ref<engine::MeshRenderer>> mr;

    // Back at rest, disarmed; called by the wheel when a spin ends.
    void ReturnToRest();

protected:
    void Start() override;
    void Update() override;

private:
    void Glow();
};
