/*
 * Moves a character's capsule through the physics world and records what it touched and how fast
 * it went. SimpleMove turns a speed into a frame's motion and hands it to Move, whose stored flags
 * then tell the next call whether the character stands on ground.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/CapsuleMover.h"

namespace engine {

HALVEX_REGISTER(CharacterController, Collider) { HALVEX_FIELDS(radius, height, stepOffset, slopeLimit, skinWidth); }

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!proxy_) return CollisionFlags::None;
    PhysicsWorld* physics = proxy_->owner;
    Transform* t = transform();
    Vector3 scale = t->lossyScale();
    detail::CapsuleSettings s;
    s.radius = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
    s.height = std::fabs(height * scale.y);
    s.skinWidth = skinWidth;
    s.stepOffset = stepOffset;
    s.slopeLimit = slopeLimit;
    s.grounded = isGrounded();
    Vector3 start = t->TransformPoint(center);
    detail::SweepFilter filter{proxy_, t, proxy_->body};
    detail::CapsuleMove moved =
        detail::MoveCapsule(physics->backend(), filter, s, detail::ToBullet(start), detail::ToBullet(motion));
    // The sweep works on the capsule's centre, so only its displacement is applied to the
    // transform, which keeps the offset given by center.
    Vector3 delta = detail::FromBullet(moved.center) - start;
    t->SetPosition(t->position() + delta);
    physics->Sync(this);
    flags_ = static_cast<CollisionFlags>(moved.flags);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? delta / dt : Vector3::zero();
    return flags_;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    if (!proxy_) return false;
    float dt = Time::deltaTime();
    // Gravity is still added after this reset, so a grounded character keeps pressing down and can
    // touch the ground again: at -9.81 and dt 0.02 it moves about -0.004.
    if (isGrounded()) fallSpeed_ = 0;
    fallSpeed_ += proxy_->owner->gravity.y * dt;
    Move(Vector3{speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    return isGrounded();
}

}  // namespace engine
