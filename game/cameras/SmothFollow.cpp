/*
 * Trails a target at the offset measured once in Start, moving first on each physics step so that
 * LookAt aims from the new position.
 */
#include "game/cameras/SmothFollow.h"

namespace Halvex::v1::Cameras {

HALVEX_REGISTER(SmothFollow, engine::Behaviour) { HALVEX_FIELDS(target, offset, tar); }

void SmothFollow::Start() {
    if (target) offset = transform()->position() - target->position();
}

void SmothFollow::FixedUpdate() {
    if (!target) return;
    transform()->SetPosition(target->position() + offset);
    if (tar) transform()->LookAt(tar->position());
}

}  // namespace Halvex::v1::Cameras
