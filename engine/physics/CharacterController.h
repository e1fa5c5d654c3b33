#pragma once
// A character mover: an upright capsule that moves only when told, sliding along what it meets.
// It is a collider in its own right: trigger volumes see it and other controllers bump into it.
// Disabling it (or deactivating its object) takes it out of the physics world; Move then does
// nothing. Sizes are in the object's local units: the radius scales with the larger of the
// x and z scales, the height with y; `center` is a local offset. The capsule stays upright
// whatever the object's rotation.
#include "engine/physics/Collider.h"

namespace engine {

// What the capsule touched during a move.
enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}

class CharacterController final : public Collider {
    HALVEX_TYPE(CharacterController)
public:
    float radius = 0.5f;
    float height = 2.0f;       // total, hemispheres included
    float stepOffset = 0.3f;   // highest ledge climbed while moving sideways
    float slopeLimit = 45.0f;  // degrees; steeper surfaces are walls
    float skinWidth = 0.08f;   // the capsule hovers this far from what it touches

    // Moves by `motion` (world units): up to stepOffset over ledges, sliding along walls and
    // slopes, never through solid colliders or other controllers. Trigger volumes do not stop
    // it. Returns (and keeps) what was touched.
    CollisionFlags Move(Vector3 motion);
    // Moves by the horizontal part of `speed` (world units per second) times the frame's
    // deltaTime, falling under gravity while not grounded; returns isGrounded.
    bool SimpleMove(Vector3 speed);

    // Whether the last move touched ground below.
    bool isGrounded() const { return (flags_ & CollisionFlags::Below) != CollisionFlags::None; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Displacement of the last move over its deltaTime, world units per second.
    Vector3 velocity() const { return velocity_; }

    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

private:
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0;  // SimpleMove's accumulated fall, world units per second (negative)
};

}  // namespace engine
