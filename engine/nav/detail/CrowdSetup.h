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

// How much work the crowd puts into an agent's steering each frame.
enum class Steering {
    Full,      // avoids other agents, cuts corners it can see past
    Straight,  // the same without avoidance: driven straight at the end of its path
    // Far from the player's view: follows its corridor and is pushed apart from its nearest
    // neighbours only, looked for within a smaller range.
    Cheap,
};

dtCrowdAgentParams AgentParams(float radius, float height, float acceleration, float maxSpeed, Steering steering);

}  // namespace engine::nav
