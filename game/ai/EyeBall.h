#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace Halvex::v1::AI {

// A watching eye: keeps turning so that its forward axis points away from the hero (the eye
// model looks along its back).
class EyeBall : public engine::Behaviour {
    HALVEX_TYPE(EyeBall)
public:
    static constexpr float kTurnRate = 2.0f;  // turning factor per second of frame time

    engine::Ref<engine::Transform> target;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 lookPos;
    engine::Quaternion lookRot;
};

}  // namespace Halvex::v1::AI
