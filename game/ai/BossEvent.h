#pragma once
#include "engine/core/Behaviour.h"

namespace Halvex::v1::AI {
class BossBaseAI;
}
namespace Halvex::v1::Cameras {
class CutsceneDirector;
}

namespace Halvex::v1::Events {

// The volume in front of a boss: the hero walking in hides the HUD, hands the view to the
// cut-scene (which gives it back at its end), wakes the boss in its intro, and is gone.
class BossEvent : public engine::Behaviour {
    HALVEX_TYPE(BossEvent)
public:
    engine::Ref<Cameras::CutsceneDirector> director;  // disabled until the hero arrives
    engine::Ref<AI::BossBaseAI> targetBoss;

protected:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Halvex::v1::Events
