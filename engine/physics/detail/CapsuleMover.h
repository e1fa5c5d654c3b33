#pragma once
// Collide-and-slide of an upright capsule through the collision world, the work behind
// CharacterController::Move. Kept apart from the component so that benchmarks can run the same
// motion directly on the backend.
#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

struct CapsuleSettings {
    float radius = 0.5f;       // world units, skin excluded
    float height = 2.0f;       // total, hemispheres included
    float skinWidth = 0.08f;   // the capsule keeps this far from what it touches
    float stepOffset = 0.3f;   // highest ledge it steps onto while moving sideways
    float slopeLimit = 45.0f;  // degrees; steeper surfaces act as walls
    bool grounded = false;     // on walkable ground before the move: it keeps to ground up to
                               // the step offset below while walking down
};

enum MoveFlags : unsigned { kMoveSides = 1, kMoveAbove = 2, kMoveBelow = 4 };

struct CapsuleMove {
    btVector3 center;    // where the capsule's centre ends
    unsigned flags = 0;  // MoveFlags
};

// Moves a capsule centred at `center` by `motion`: up by the step offset, sideways with up to a
// few slides along what it meets, then down again (walls and surfaces steeper than the slope
// limit are not climbed; a step that lands on such a surface, or higher than the step offset,
// is retried without stepping).
CapsuleMove MoveCapsule(const BulletWorld& world, const SweepFilter& filter, const CapsuleSettings& settings,
                        const btVector3& center, const btVector3& motion);

}  // namespace engine::detail
