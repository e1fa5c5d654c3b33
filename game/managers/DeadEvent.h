#pragma once
// An instant-kill zone (a pit, a blade's sweep). The hero entering its trigger dies at once,
// the `normal` or the `big` way, and the level records this zone's spawn point as the place of
// the respawn; the death itself, the lose panel and the paid respawn are the hero's and the
// level's. Blades arm a zone with StartActive, which removes it `duration` seconds later.
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"

namespace Halvex::v1::Managers {

class DeadEvent : public engine::Behaviour {
    HALVEX_TYPE(DeadEvent)
public:
    enum class DeadType { normal = 0, big = 1 };

    DeadType deadType = DeadType::normal;  // normal: Dead; big: SpikeDead
    engine::Ref<engine::Transform> spawnPoint;
    bool killAfterHit = false;  // the zone goes away after its first kill
    float duration = 0;         // seconds the zone lives once StartActive was called

    void StartActive();

protected:
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Coroutine EndActive();
};

}  // namespace Halvex::v1::Managers

HALVEX_ENUM(Halvex::v1::Managers::DeadEvent::DeadType, "DeadEvent.DeadType", normal, big)
