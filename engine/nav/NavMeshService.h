#pragma once
// The world's navigation: one navmesh baked from the level's static colliders and one crowd that
// moves every enabled NavMeshAgent. The bake runs when a scene has loaded, on Bake(), and on
// first use in a world that has not baked yet (worlds built in code). The crowd steps once per
// frame after Update, agents in the order they were enabled, so runs repeat exactly.
#include <memory>
#include <vector>

#include "engine/core/Service.h"
#include "engine/math/Vector.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

class NavMeshAgent;

class NavMeshService final : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Navigation;
    explicit NavMeshService(World& world);
    ~NavMeshService() override;

    NavMeshSettings settings;

    // Rebuilds the navmesh from the colliders live now and puts every agent back on it at its
    // transform's position, keeping destinations that are still on the mesh. False when nothing
    // is walkable or the settings cannot be baked (the reason goes to the debug log); agents are
    // then off the navmesh.
    [[nodiscard]] bool Bake();
    bool hasNavMesh() const;
    int polygonCount() const;
    // Agents the crowd has room for now; it doubles when a new agent finds it full.
    int crowdCapacity() const;

    [[nodiscard]] bool SamplePosition(Vector3 point, float maxDistance, Vector3& hit);
    [[nodiscard]] bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
    // The outline of the parts of the walkable area that the points in `from` stand on (each
    // snapped within queryExtents): every edge of their polygons with no polygon beyond it, as a
    // start and an end point and the horizontal direction (length 1) that leads off the navmesh.
    struct BorderEdge {
        Vector3 from, to, outward;
    };
    std::vector<BorderEdge> BorderEdges(const std::vector<Vector3>& from);

    void PostUpdate(double dt) override;
    void SceneLoaded(Scene& scene) override;

private:
    friend class NavMeshAgent;
    struct Impl;

    void Join(NavMeshAgent* agent);
    void Leave(NavMeshAgent* agent);
    bool IsOnNavMesh(NavMeshAgent* agent);
    [[nodiscard]] bool SetDestination(NavMeshAgent* agent, Vector3 target);
    float RemainingDistance(const NavMeshAgent* agent) const;
    Vector3 Velocity(const NavMeshAgent* agent) const;
    [[nodiscard]] bool Warp(NavMeshAgent* agent, Vector3 position);
    void ResetPath(NavMeshAgent* agent);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
