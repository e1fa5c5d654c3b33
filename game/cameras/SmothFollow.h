#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace Halvex::v1::Cameras {

// Keeps a constant world offset from `target` (the offset never turns) and looks at `tar`.
class SmothFollow : public engine::Behaviour {
    HALVEX_TYPE(SmothFollow)
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> tar;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vector3 offset;
};

}  // namespace Halvex::v1::Cameras
