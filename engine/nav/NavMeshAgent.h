#pragma once
// Moves its object over the navmesh. While enabled on an active object the agent is one of the
// world's crowd: once per frame, after Update, it steps along its path (avoiding other agents),
// then its transform is placed at the agent (raised by baseOffset) and turned toward its
// velocity. Game code that moves the transform of an enabled agent puts the agent there (on the
// nearest navmesh). A disabled agent leaves its transform alone and forgets its path; enabling
// it again puts it on the navmesh at the transform's position. Distances in world units, speeds
// per second, angles in degrees.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class NavMeshService;

class NavMeshAgent final : public Component {
    HALVEX_TYPE(NavMeshAgent)
public:
    float speed = 3.5f;           // top speed along the path
    float angularSpeed = 120.0f;  // turn rate toward the velocity, degrees per second
    float acceleration = 8.0f;    // speeding up and braking
    float stoppingDistance = 0;   // the agent stops this close to its destination
    // Brake ahead of the destination so the agent comes to rest at stoppingDistance.
    bool autoBraking = true;
    // The agent's size among other agents. (The navmesh itself is shaped for the agent of the
    // service's NavMeshSettings.)
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0;        // height of the transform above the navmesh surface
    bool updateRotation = true;  // false leaves the transform's rotation to code
    // Holds the agent still (it keeps its destination); clearing it resumes the path.
    bool isStopped = false;

    // Heads for the point of the navmesh nearest `target`. False (the current path kept) when
    // nothing of the navmesh is near `target`, or when the agent is disabled or off the navmesh
    // (an error in the debug log). An unreachable target leads the agent as close as the mesh
    // allows.
    [[nodiscard]] bool SetDestination(Vector3 target);
    // The destination as snapped onto the navmesh (the agent's position when it has none).
    Vector3 destination() const;
    // Length of the path left to the destination (to the nearest reachable point when it cannot
    // be reached); 0 without a path, infinity when no path can be found.
    float remainingDistance() const;
    // A destination is set (it stays set after arrival, until ResetPath).
    bool hasPath() const;
    // Paths are usable at once: the agent sets off along a short first leg while the rest of a
    // long path is planned, and remainingDistance always measures the whole path.
    bool pathPending() const { return false; }
    bool isOnNavMesh() const;
    Vector3 velocity() const;
    // Puts the agent (and its transform) on the navmesh nearest `position` and drops its path.
    // False when the agent is disabled or nothing of the navmesh is near.
    [[nodiscard]] bool Warp(Vector3 position);
    // Drops the destination; the agent slows to a halt.
    void ResetPath();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshService;
    // Per-agent state kept by the navigation service.
    enum class Leg : unsigned char {
        None,      // no destination
        Path,      // following the crowd's planned path
        Approach,  // the path's end is in sight and near: driven straight at it
        Arrived,   // within stopping distance; held still
    };
    NavMeshService* service_ = nullptr;
    int slot_ = -1;                // index in the crowd; -1 while not on the navmesh
    bool placePending_ = false;    // joined the service, not yet put on the navmesh
    bool stoppedApplied_ = false;  // isStopped as the crowd last saw it
    Leg leg_ = Leg::None;
    Vector3 destination_;
    Vector3 requested_;       // the destination the current path was planned for
    Vector3 endPoint_;        // where the path ends, once approaching or arrived
    Vector3 syncedPosition_;  // the transform's position as last written or placed
};

}  // namespace engine
