#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace Halvex::v1::AI {

// The small world-space bar over an enemy or the companion. It faces the main camera rig
// (the object "CameraTargetMain") and scales its fill along local x.
class HealthBar : public engine::Behaviour {
    HALVEX_TYPE(HealthBar)
public:
    static constexpr float kMinFill = 0.03f;  // a nearly dead character still shows a sliver

    engine::Ref<engine::Transform> bar;  // the fill

    // Turns to the camera and shows currentHealth / maxHealth (at least kMinFill); does nothing
    // until the camera rig has been found.
    void UpdateHealthbar(float currentHealth, float maxHealth);

protected:
    void Start() override;

private:
    engine::Ref<engine::Transform> cam;
    engine::Quaternion lookRot;
    engine::Vector3 scaleFactor;
    engine::Quaternion wantDegrees;
};

}  // namespace Halvex::v1::AI
