#include "engine/nav/detail/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/nav/detail/NavGeometry.h"

namespace engine::nav {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

constexpr unsigned short kWalkFlag = 1;          // the one polygon flag: walkable ground
constexpr float kMaxEdgeLength = 12.0f;          // world units; longer contour edges are split
constexpr float kMaxSimplificationError = 1.3f;  // cells a contour may stray from the voxels
constexpr int kMaxTileBits = 14;                 // of the 22 bits a 32-bit polygon ref has for tile + polygon
constexpr unsigned kMaxBakeThreads = 8;

struct RcFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcFree>;

// A baked tile's Detour data until the navmesh takes it over.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    std::string error;
    TileData() = default;
    TileData(const TileData&) = delete;
    TileData& operator=(const TileData&) = delete;
    ~TileData() { dtFree(data); }
};

// What reaches into one tile, its border included.
struct TileBucket {
    std::vector<int> surfaceTris;
    std::vector<int> solids;
    bool walkable = false;  // tiles with obstacles only are left empty without a bake
};

int CeilLog2(unsigned int v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

std::string Validate(const NavMeshSettings& s) {
    if (!(s.cellSize > 0) || !(s.cellHeight > 0)) return "cellSize and cellHeight must be positive";
    if (!(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0)) return "agentRadius and agentMaxClimb must not be negative";
    if (!(s.agentHeight >= 3 * s.cellHeight)) return "agentHeight must be at least three cellHeights";
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) return "agentMaxSlope must be in [0, 90)";
    if (s.tileSize < 16 || s.tileSize > 1024) return "tileSize must be in [16, 1024] cells";
    return {};
}

// The bottom of the voxel columns. Voxel tops are rounded up to whole cells; starting the
// columns 0.9 cells below a multiple of the cell height makes a surface at a multiple of it
// (a floor at 0, a step at 0.3) come out only a tenth of a cell high instead of up to a cell.
float HeightBase(float lowest, float ch) { return std::floor(lowest / ch) * ch - 0.9f * ch; }

rcConfig MakeConfig(const NavMeshSettings& s, int tileSize) {
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(kMaxEdgeLength / c.cs);
    c.maxSimplificationError = kMaxSimplificationError;
    c.minRegionArea = static_cast<int>(s.minRegionArea / (c.cs * c.cs));
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.tileSize = tileSize;
    c.borderSize = c.walkableRadius + 3;  // neighbouring tiles see the same erosion at their seam
    c.width = c.height = c.tileSize + 2 * c.borderSize;
    c.detailSampleDist = 6 * c.cs;
    c.detailSampleMaxError = c.ch;
    return c;
}

class TileBaker {
public:
    TileBaker(const NavGeometry& g, const NavMeshSettings& s, const rcConfig& base, float baseY)
        : g_(g), s_(s), base_(base), baseY_(baseY) {}

    // Detour data of tile (tx, tz), allocated with dtAlloc; nullptr for a tile with nothing
    // walkable or on failure (then `error` says why).
    unsigned char* Bake(int tx, int tz, const TileBucket& bucket, int& size, std::string& error) {
        rcConfig cfg = base_;
        const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        cfg.bmin[0] = g_.bmin[0] + static_cast<float>(tx) * tileWorld - border;
        cfg.bmin[1] = baseY_;
        cfg.bmin[2] = g_.bmin[2] + static_cast<float>(tz) * tileWorld - border;
        cfg.bmax[0] = g_.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
        cfg.bmax[1] = g_.bmax[1];
        cfg.bmax[2] = g_.bmin[2] + static_cast<float>(tz + 1) * tileWorld + border;

        RcPtr<rcHeightfield> hf(rcAllocHeightfield());
        if (!hf || !rcCreateHeightfield(&ctx_, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return Fail(error, "out of memory for the heightfield");
        if (!bucket.surfaceTris.empty()) {
            tris_.clear();
            areas_.clear();
            for (int t : bucket.surfaceTris) {
                tris_.insert(tris_.end(), g_.tris.begin() + 3 * t, g_.tris.begin() + 3 * t + 3);
                areas_.push_back(g_.areas[t]);
            }
            if (!rcRasterizeTriangles(&ctx_, g_.verts.data(), VertexCount(), tris_.data(), areas_.data(),
                                      static_cast<int>(areas_.size()), *hf, cfg.walkableClimb))
                return Fail(error, "could not rasterise triangles");
        }
        for (int s : bucket.solids)
            if (!RasterizeSolid(g_.shapes[s], *hf, cfg)) return Fail(error, "could not rasterise a solid shape");

        rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, *hf);

        RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
            return Fail(error, "could not build the compact heightfield");
        hf.reset();
        if (chf->spanCount == 0) return nullptr;
        if (!rcErodeWalkableArea(&ctx_, cfg.walkableRadius, *chf)) return Fail(error, "could not erode");
        // Layer partitioning: nearly as tidy polygons as watershed regions at a fraction of the
        // cost, since it needs no distance field.
        if (!rcBuildLayerRegions(&ctx_, *chf, cfg.borderSize, cfg.minRegionArea))
            return Fail(error, "could not build regions");

        RcPtr<rcContourSet> cset(rcAllocContourSet());
        if (!cset || !rcBuildContours(&ctx_, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
            return Fail(error, "could not build contours");
        if (cset->nconts == 0) return nullptr;
        RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
        if (!pmesh || !rcBuildPolyMesh(&ctx_, *cset, cfg.maxVertsPerPoly, *pmesh))
            return Fail(error, "could not build polygons");
        if (pmesh->npolys == 0) return nullptr;
        if (pmesh->nverts >= 0xffff || pmesh->npolys > maxPolysPerTile)
            return Fail(error, "a tile has too many polygons; lower tileSize");
        RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
        if (!dmesh ||
            !rcBuildPolyMeshDetail(&ctx_, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
            return Fail(error, "could not build the detail mesh");
        // Recast lifts detail vertices by one cell above the voxel tops; the heights are already
        // the surface's (see HeightBase), so that lift would float agents above the floor.
        for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[3 * i + 1] -= cfg.ch;

        for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

        dtNavMeshCreateParams p{};
        p.verts = pmesh->verts;
        p.vertCount = pmesh->nverts;
        p.polys = pmesh->polys;
        p.polyAreas = pmesh->areas;
        p.polyFlags = pmesh->flags;
        p.polyCount = pmesh->npolys;
        p.nvp = pmesh->nvp;
        p.detailMeshes = dmesh->meshes;
        p.detailVerts = dmesh->verts;
        p.detailVertsCount = dmesh->nverts;
        p.detailTris = dmesh->tris;
        p.detailTriCount = dmesh->ntris;
        p.walkableHeight = s_.agentHeight;
        p.walkableRadius = s_.agentRadius;
        p.walkableClimb = s_.agentMaxClimb;
        p.tileX = tx;
        p.tileY = tz;
        p.tileLayer = 0;
        rcVcopy(p.bmin, pmesh->bmin);
        rcVcopy(p.bmax, pmesh->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        if (!dtCreateNavMeshData(&p, &data, &size)) return Fail(error, "could not create tile data");
        return data;
    }

    int maxPolysPerTile = 0;

private:
    static unsigned char* Fail(std::string& error, const char* why) {
        error = why;
        return nullptr;
    }
    int VertexCount() const { return static_cast<int>(g_.verts.size() / 3); }

    // A closed convex shape fills each column it covers from its lowest to its highest surface,
    // so that nothing walkable is left inside it (the floor under a crate, say). It is
    // rasterised alone into a heightfield the size of its footprint, and each column then
    // becomes one solid span of the tile, with the area of the shape's top surface there.
    bool RasterizeSolid(const NavShape& shape, rcHeightfield& hf, const rcConfig& cfg) {
        const int x0 = std::max(0, static_cast<int>(std::floor((shape.bmin[0] - hf.bmin[0]) / cfg.cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((shape.bmin[2] - hf.bmin[2]) / cfg.cs)));
        const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((shape.bmax[0] - hf.bmin[0]) / cfg.cs)));
        const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((shape.bmax[2] - hf.bmin[2]) / cfg.cs)));
        if (x0 > x1 || z0 > z1) return true;
        const int w = x1 - x0 + 1, h = z1 - z0 + 1;
        float lo[3] = {hf.bmin[0] + static_cast<float>(x0) * cfg.cs, hf.bmin[1],
                       hf.bmin[2] + static_cast<float>(z0) * cfg.cs};
        float hi[3] = {lo[0] + static_cast<float>(w) * cfg.cs, hf.bmax[1], lo[2] + static_cast<float>(h) * cfg.cs};
        RcPtr<rcHeightfield> part(rcAllocHeightfield());
        if (!part || !rcCreateHeightfield(&ctx_, *part, w, h, lo, hi, cfg.cs, cfg.ch)) return false;
        if (!rcRasterizeTriangles(&ctx_, g_.verts.data(), VertexCount(), g_.tris.data() + 3 * shape.firstTri,
                                  g_.areas.data() + shape.firstTri, shape.triCount, *part, cfg.walkableClimb))
            return false;
        for (int z = 0; z < h; ++z)
            for (int x = 0; x < w; ++x) {
                const rcSpan* s = part->spans[x + z * w];
                if (!s) continue;
                const rcSpan* top = s;
                while (top->next) top = top->next;
                if (!rcAddSpan(&ctx_, hf, x0 + x, z0 + z, static_cast<unsigned short>(s->smin),
                               static_cast<unsigned short>(top->smax), static_cast<unsigned char>(top->area),
                               cfg.walkableClimb))
                    return false;
            }
        return true;
    }

    const NavGeometry& g_;
    const NavMeshSettings& s_;
    const rcConfig& base_;
    const float baseY_;
    rcContext ctx_{false};
    std::vector<int> tris_;
    std::vector<unsigned char> areas_;
};

}  // namespace

NavMeshPtr BuildNavMesh(const NavGeometry& g, const NavMeshSettings& s, std::string& error) {
    error.clear();
    if (!g.hasWalkable) return nullptr;
    error = Validate(s);
    if (!error.empty()) return nullptr;
    const float baseY = HeightBase(g.bmin[1], s.cellHeight);
    if ((g.bmax[1] - baseY) / s.cellHeight >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
        error = "the level is taller than cellHeight allows";
        return nullptr;
    }

    // As many tiles as tileSize calls for, each shrunk so that together they just cover the
    // level: the cells past its edge would be baked for nothing.
    const int cellsX = std::max(1, static_cast<int>(std::ceil((g.bmax[0] - g.bmin[0]) / s.cellSize)));
    const int cellsZ = std::max(1, static_cast<int>(std::ceil((g.bmax[2] - g.bmin[2]) / s.cellSize)));
    const int tw = (cellsX + s.tileSize - 1) / s.tileSize, th = (cellsZ + s.tileSize - 1) / s.tileSize;
    const int fitted = std::max((cellsX + tw - 1) / tw, (cellsZ + th - 1) / th);
    const rcConfig base = MakeConfig(s, fitted);
    const float tileWorld = static_cast<float>(base.tileSize) * base.cs;
    const float border = static_cast<float>(base.borderSize) * base.cs;
    const int tileBits = CeilLog2(static_cast<unsigned int>(tw * th));
    if (tileBits > kMaxTileBits) {
        error = "the level needs " + std::to_string(tw * th) + " tiles; raise tileSize or cellSize";
        return nullptr;
    }
    const int polyBits = 22 - tileBits;

    NavMeshPtr nav(dtAllocNavMesh());
    dtNavMeshParams params{};
    rcVcopy(params.orig, g.bmin);
    params.tileWidth = params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (!nav || dtStatusFailed(nav->init(&params))) {
        error = "could not set up the navmesh";
        return nullptr;
    }

    // Each tile sees the solids and the surface triangles whose bounds reach into it.
    std::vector<TileBucket> buckets(static_cast<size_t>(tw * th));
    auto forTiles = [&](const float* lo, const float* hi, auto&& add) {
        auto cell = [&](float v, float orig, int n) {
            return std::clamp(static_cast<int>(std::floor((v - orig) / tileWorld)), 0, n - 1);
        };
        const int x0 = cell(lo[0] - border, g.bmin[0], tw), x1 = cell(hi[0] + border, g.bmin[0], tw);
        const int z0 = cell(lo[2] - border, g.bmin[2], th), z1 = cell(hi[2] + border, g.bmin[2], th);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) add(buckets[static_cast<size_t>(x + z * tw)]);
    };
    for (size_t si = 0; si < g.shapes.size(); ++si) {
        const NavShape& shape = g.shapes[si];
        if (shape.solid) {
            forTiles(shape.bmin, shape.bmax, [&](TileBucket& b) {
                b.solids.push_back(static_cast<int>(si));
                b.walkable = b.walkable || shape.walkable;
            });
            continue;
        }
        for (int t = shape.firstTri; t < shape.firstTri + shape.triCount; ++t) {
            float lo[3], hi[3];
            rcVcopy(lo, &g.verts[3 * static_cast<size_t>(g.tris[3 * t])]);
            rcVcopy(hi, lo);
            for (int k = 1; k < 3; ++k) {
                const float* v = &g.verts[3 * static_cast<size_t>(g.tris[3 * t + k])];
                rcVmin(lo, v);
                rcVmax(hi, v);
            }
            const bool walkable = g.areas[t] != RC_NULL_AREA;
            forTiles(lo, hi, [&](TileBucket& b) {
                b.surfaceTris.push_back(t);
                b.walkable = b.walkable || walkable;
            });
        }
    }

    // Tiles bake independently, on several threads; they join the navmesh in tile order, so the
    // result is the same however the work was shared.
    const int tileCount = tw * th;
    std::vector<TileData> tiles(static_cast<size_t>(tileCount));
    std::atomic<int> next{0};
    auto work = [&] {
        TileBaker baker(g, s, base, baseY);
        baker.maxPolysPerTile = params.maxPolys;
        for (int i; (i = next.fetch_add(1)) < tileCount;) {
            const TileBucket& bucket = buckets[static_cast<size_t>(i)];
            TileData& t = tiles[static_cast<size_t>(i)];
            if (bucket.walkable) t.data = baker.Bake(i % tw, i / tw, bucket, t.size, t.error);
        }
    };
    const unsigned most = std::min(kMaxBakeThreads, static_cast<unsigned>(tileCount));
    const unsigned wanted =
        s.bakeThreads > 0 ? static_cast<unsigned>(s.bakeThreads) : std::thread::hardware_concurrency();
    const unsigned threads = std::clamp(wanted, 1u, most);
    std::vector<std::thread> pool;
    try {
        for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers then; this thread bakes whatever they leave.
    }
    work();
    for (std::thread& t : pool) t.join();

    for (TileData& t : tiles) {
        if (!t.error.empty()) {
            error = t.error;
            return nullptr;
        }
        if (!t.data) continue;
        if (dtStatusFailed(nav->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            error = "could not add a tile to the navmesh";
            return nullptr;
        }
        t.data = nullptr;  // the navmesh owns it now
    }
    return nav;
}

}  // namespace engine::nav
