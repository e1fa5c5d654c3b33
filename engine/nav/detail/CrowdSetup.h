#pragma once
// How the navigation service sets up its Detour crowd and agents, in one place so that whatever
// drives a crowd by hand (the direct-Detour benchmark baseline) runs the very same settings.
#include <DetourCrowd.h>

#include <memory>

class dtNavMesh;

namespace engine::nav {

struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
using CrowdPtr = std::unique_ptr<dtCrowd, CrowdFree>;

// A crowd of `capacity` agents on `mesh` with the service's neighbour grid and obstacle
// avoidance, or nullptr when Detour refuses it.
CrowdPtr MakeCrowd(int capacity, float agentRadius, const dtNavMesh* mesh);

// One agent's parameters; `avoidance` off for an agent driven straight at the end of its path.
dtCrowdAgentParams AgentParams(float radius, float height, float acceleration, float maxSpeed, bool avoidance);

}  // namespace engine::nav
