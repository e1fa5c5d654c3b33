#pragma once
// The Tagi room's camera: slides between two framings as the hero walks about. Within 2.5 units
// of `pointA` it eases towards local position `posA`, within 2.5 of `pointB` towards `posB`
// (B is applied last, so it wins where both hold).
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace Halvex::v1::Cameras {

class TagiCam : public engine::Behaviour {
    HALVEX_TYPE(TagiCam)
public:
    static constexpr float kRadius = 2.5f;

    engine::Ref<engine::Transform> cam;
    engine::Vector3 posA;
    engine::Vector3 posB;
    float lerpSpeed = 0;  // fraction of the way per frame
    engine::Ref<engine::Transform> pointA;
    engine::Ref<engine::Transform> pointB;

protected:
    void Update() override;

private:
    float distanceA = 0;
    float distanceB = 0;
};

}  // namespace Halvex::v1::Cameras
