#pragma once
// How the navmesh is baked and how agents find it. Distances in world units, angles in degrees.
// Changes take effect at the next bake.
#include "engine/math/Vector.h"

namespace engine {

struct NavMeshSettings {
    // The agent the walkable area is shaped for: it keeps agentRadius from walls and obstacles,
    // needs agentHeight of headroom, steps up agentMaxClimb and walks slopes up to agentMaxSlope.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;

    // Voxel size of the bake: finer cells follow geometry more closely and bake more slowly.
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    // Cells along a side of one navmesh tile. A level is baked as a grid of tiles, so levels of
    // any extent bake within the polygon limits of a tile.
    int tileSize = 64;
    // Walkable patches smaller than this (square units) that touch nothing else are dropped.
    float minRegionArea = 2.0f;
    // Threads baking tiles side by side, at most eight; 0 takes one per core. The navmesh is the
    // same for any count.
    int bakeThreads = 0;

    // Half-size of the box searched around a point for the nearest navmesh, when an agent is put
    // on the mesh and when a destination is snapped to it.
    Vector3 queryExtents{3.0f, 3.0f, 3.0f};

    // Agents the crowd has room for before it first grows (it doubles when full).
    int crowdCapacity = 64;

    // Agents steer in full (avoiding each other, cutting corners they can see past) within
    // fullSteeringRadius of the main camera, and up to fullSteeringViewDistance from it while in
    // its view. The others, where no player looks closely, steer cheaply: they follow their
    // paths and push apart from their nearest neighbours only, and mid-path they are steered
    // on one frame in three and keep their velocity in between, so that a crowd of thousands
    // costs about as much per agent as a fight. Without a camera every agent steers in full.
    // Taken every frame.
    float fullSteeringRadius = 50.0f;
    float fullSteeringViewDistance = 100.0f;
};

}  // namespace engine
