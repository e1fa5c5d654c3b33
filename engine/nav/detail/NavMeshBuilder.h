#pragma once
// Bakes a tiled Detour navmesh from level geometry with Recast.
#include <memory>
#include <string>

#include "engine/nav/NavMeshSettings.h"

class dtNavMesh;

namespace engine::nav {

struct NavGeometry;

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// The navmesh of `geometry`, or nullptr when nothing in it is walkable or the settings cannot be
// baked (the reason is then in `error`).
NavMeshPtr BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings, std::string& error);

}  // namespace engine::nav
