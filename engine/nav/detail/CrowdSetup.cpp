#include "engine/nav/detail/CrowdSetup.h"

#include <algorithm>

namespace engine::nav {

CrowdPtr MakeCrowd(int capacity, float agentRadius, const dtNavMesh* mesh) {
    CrowdPtr c(dtAllocCrowd());
    // The crowd's neighbour grid has cells of three times this radius; twice the agent's keeps a
    // neighbour query to a few cells. Detour's init takes the mesh as mutable but only reads it.
    if (!c || !c->init(capacity, 2.0f * std::max(agentRadius, 0.1f), const_cast<dtNavMesh*>(mesh))) return nullptr;
    dtObstacleAvoidanceParams p = *c->getObstacleAvoidanceParams(0);
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    c->setObstacleAvoidanceParams(0, &p);
    return c;
}

dtCrowdAgentParams AgentParams(float radius, float height, float acceleration, float maxSpeed, Steering steering) {
    dtCrowdAgentParams p{};
    p.radius = std::max(radius, 0.01f);
    p.height = std::max(height, 0.01f);
    p.maxAcceleration = std::max(acceleration, 0.0f);
    p.maxSpeed = std::max(maxSpeed, 0.0f);
    p.pathOptimizationRange = p.radius * 30.0f;
    if (steering == Steering::Cheap) {
        // The avoidance's velocity samples and the sight test along the path are most of an
        // agent's cost; without them a far agent costs a fraction of a near one. Four radii
        // still find the neighbours it would touch within a few frames.
        p.collisionQueryRange = p.radius * 4.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    } else {
        p.collisionQueryRange = p.radius * 8.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        if (steering == Steering::Full) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

}  // namespace engine::nav
