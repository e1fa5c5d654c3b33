/*
 * Each activation schedules Disable by name, so that string and the method's registration must
 * change together.
 */
#include "game/utilities/DisableByTimer.h"

#include "engine/core/GameObject.h"

namespace Halvex::v1::Utilities {

HALVEX_REGISTER(DisableByTimer, engine::Behaviour) {
    HALVEX_FIELDS(duration);
    HALVEX_METHODS(Disable);
}

void DisableByTimer::OnEnable() { Invoke("Disable", duration); }

void DisableByTimer::Disable() { gameObject()->SetActive(false); }

}  // namespace Halvex::v1::Utilities
