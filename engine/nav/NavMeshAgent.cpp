/*
 * Passes an agent's calls on to the navigation service, which sets service_ on joining and clears
 * it on leaving, so a disabled agent gets neutral answers here.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshService.h"

namespace engine {

HALVEX_REGISTER(NavMeshAgent, Component) {
    HALVEX_FIELDS(speed, angularSpeed, acceleration, stoppingDistance, autoBraking, radius, height, baseOffset,
                  updateRotation, isStopped);
    HALVEX_METHODS(ResetPath);
}

// Joining only marks the agent for placement; the bake and the snap onto the mesh come later.
void NavMeshAgent::OnEnable() { World::current()->GetService<NavMeshService>().Join(this); }

void NavMeshAgent::OnDisable() {
    // Null here if the service was destroyed first, since its destructor clears the pointer.
    if (service_) service_->Leave(this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    // This check also places a pending agent, so a destination can be set right after enabling.
    if (!service_ || !service_->IsOnNavMesh(this)) {
        Debug::LogError("NavMeshAgent '" + transform()->Path() +
                        "': SetDestination needs an enabled agent on the navmesh");
        return false;
    }
    return service_->SetDestination(this, target);
}

Vector3 NavMeshAgent::destination() const { return leg_ != Leg::None ? destination_ : transform()->position(); }

float NavMeshAgent::remainingDistance() const { return service_ ? service_->RemainingDistance(this) : 0.0f; }

// leg_ can outlast the slot: an agent moved away from any navmesh keeps its leg and replans once
// placed again.
bool NavMeshAgent::hasPath() const { return service_ && slot_ >= 0 && leg_ != Leg::None; }

// Putting a newly enabled agent on the mesh is work the service defers; asking does it now.
bool NavMeshAgent::isOnNavMesh() const { return service_ && service_->IsOnNavMesh(const_cast<NavMeshAgent*>(this)); }

Vector3 NavMeshAgent::velocity() const { return service_ ? service_->Velocity(this) : Vector3{}; }

bool NavMeshAgent::Warp(Vector3 position) { return service_ && service_->Warp(this, position); }

void NavMeshAgent::ResetPath() {
    if (service_) service_->ResetPath(this);
}

}  // namespace engine
