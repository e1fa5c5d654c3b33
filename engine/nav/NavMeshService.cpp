#include "engine/nav/NavMeshService.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Camera.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detail/CrowdSetup.h"
#include "engine/nav/detail/NavGeometry.h"
#include "engine/nav/detail/NavMeshBuilder.h"

namespace engine {
namespace {

constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 256;
// The crowd slows agents down over the last two radii of a path, in proportion to the distance
// left, so they would only creep up on its end. Once that end is in sight and this near
// (radii), the agent is driven straight at it instead, braking as it would, and arrives this
// close (units) when it has no stopping distance.
constexpr float kApproachRadii = 2.0f;
constexpr float kArriveDistance = 0.01f;
// A destination that moves less than the larger of these (the share of the agent's distance to
// the destination its path was planned for) drags the end of the path along instead of
// planning anew, so that chasing a moving target every frame stays cheap and the planner's
// queue does not fill with paths that are stale before they are done.
constexpr float kMinRetarget = 1.0f;
constexpr float kRetargetShare = 0.2f;
// Below this speed (squared, units per second) an agent keeps its heading.
constexpr float kTurnMinSpeedSqr = 1e-4f;
// An agent that steers cheaply and is well on its way takes part in the crowd's update on one
// frame in this many; on the others it coasts (see Coast).
constexpr int64_t kCheapTurns = 3;

struct QueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
using nav::CrowdPtr;

void ToDt(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 FromDt(const float* p) { return {p[0], p[1], p[2]}; }

Vector3 Feet(const NavMeshAgent* a) { return a->transform()->position() - Vector3{0, a->baseOffset, 0}; }

// Length of the agent's path from its position through the corners found at the last update.
float CornerDistance(const dtCrowdAgent* ag) {
    float d = 0;
    const float* from = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
        d += dtVdist(from, &ag->cornerVerts[3 * i]);
        from = &ag->cornerVerts[3 * i];
    }
    return d;
}

// The corners reach the end of the planned path.
bool CornersReachEnd(const dtCrowdAgent* ag) {
    return ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
}

// Where the player looks from, taken once a frame: whether an agent there is watched closely.
struct View {
    bool camera = false;
    Vector3 position;
    Quaternion toLocal;  // world to camera axes
    float tanHalfHeight = 0, tanHalfWidth = 0;
    bool orthographic = false;
    float radiusSqr = 0, viewDistanceSqr = 0;

    explicit View(const NavMeshSettings& s) {
        const Camera* c = Camera::main();
        if (!c) return;
        camera = true;
        position = c->transform()->position();
        toLocal = Quaternion::Inverse(c->transform()->rotation());
        tanHalfHeight = std::tan(c->fieldOfView * 0.5f * Mathf::Deg2Rad);
        tanHalfWidth = tanHalfHeight * c->aspect();
        orthographic = c->orthographic;
        radiusSqr = s.fullSteeringRadius * s.fullSteeringRadius;
        viewDistanceSqr = s.fullSteeringViewDistance * s.fullSteeringViewDistance;
    }

    bool Watches(Vector3 p) const {
        if (!camera) return true;
        const float d2 = (p - position).sqrMagnitude();
        if (d2 <= radiusSqr) return true;
        if (d2 > viewDistanceSqr) return false;
        if (orthographic) return true;
        const Vector3 local = toLocal * (p - position);
        return local.z > 0 && std::abs(local.x) <= local.z * tanHalfWidth && std::abs(local.y) <= local.z * tanHalfHeight;
    }
};

}  // namespace

struct NavMeshService::Impl {
    explicit Impl(World& w, NavMeshSettings& s) : world(w), settings(s) {}

    World& world;
    NavMeshSettings& settings;
    nav::NavMeshPtr mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    CrowdPtr crowd;
    int capacity = 0;
    int placed = 0;
    int64_t steps = 0;                     // crowd updates so far: whose turn it is to be updated
    std::vector<NavMeshAgent*> coasting;  // this frame's
    bool baked = false;
    std::vector<NavMeshAgent*> agents;  // in the order they were enabled
    dtQueryFilter filter;

    // On its last leg an agent steers straight: avoidance would shy away from the walls the end of
    // a path often lies against. Other agents still push it aside.
    static dtCrowdAgentParams Params(const NavMeshAgent* a, float maxSpeed, bool watched = true) {
        using nav::Steering;
        const Steering steering = !watched                                ? Steering::Cheap
                                  : a->leg_ == NavMeshAgent::Leg::Approach ? Steering::Straight
                                                                           : Steering::Full;
        return nav::AgentParams(a->radius, a->height, a->acceleration, maxSpeed, steering);
    }

    void EnsureBaked(NavMeshService& self) {
        // A failed bake has said why in the debug log; queries then find no mesh.
        if (!baked) (void)self.Bake();
    }

    bool Snap(Vector3 point, dtPolyRef& ref, float* out) const {
        if (!query) return false;
        float p[3], ext[3];
        ToDt(point, p);
        ToDt(settings.queryExtents, ext);
        ref = 0;
        return dtStatusSucceed(query->findNearestPoly(p, ext, &filter, &ref, out)) && ref != 0;
    }

    CrowdPtr MakeCrowd(int cap) const { return nav::MakeCrowd(cap, settings.agentRadius, mesh.get()); }

    void Halt(int slot) {
        const float zero[3] = {0, 0, 0};
        crowd->requestMoveVelocity(slot, zero);
    }

    void RequestTarget(NavMeshAgent* a) {
        float p[3];
        dtPolyRef ref = 0;
        if (!Snap(a->destination_, ref, p)) {
            a->leg_ = NavMeshAgent::Leg::None;
            Halt(a->slot_);
            return;
        }
        a->leg_ = NavMeshAgent::Leg::Path;
        a->destination_ = a->requested_ = FromDt(p);
        crowd->requestMoveTarget(a->slot_, ref, p);
    }

    // Slides the end of the agent's planned path over to `p` (on the mesh) without planning
    // afresh. Only for short moves (measured from the destination the path was planned for, so
    // drift adds up to a new plan) that stay clear of walls; false leaves a full plan to do.
    bool MoveTarget(NavMeshAgent* a, const float* p) {
        dtCrowdAgent* ag = crowd->getEditableAgent(a->slot_);
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return false;
        const float reach = std::max(kMinRetarget, kRetargetShare * Vector3::Distance(FromDt(ag->npos), a->requested_));
        if (Vector3::Distance(FromDt(p), a->requested_) > reach) return false;
        if (!ag->corridor.moveTargetPosition(p, query.get(), &filter) || dtVdist(ag->corridor.getTarget(), p) > 1e-3f)
            return false;
        ag->targetRef = ag->corridor.getLastPoly();
        dtVcopy(ag->targetPos, p);
        return true;
    }

    // Nothing but open navmesh between the agent and `p`.
    bool InSight(const dtCrowdAgent* ag, const float* p) const {
        float t = 0, normal[3];
        dtPolyRef visited[16];
        int n = 0;
        return dtStatusSucceed(
                   query->raycast(ag->corridor.getFirstPoly(), ag->npos, p, &filter, &t, normal, visited, &n, 16)) &&
               t >= 1.0f;
    }

    void Arrive(NavMeshAgent* a) {
        a->leg_ = NavMeshAgent::Leg::Arrived;
        Halt(a->slot_);
    }

    // Gives a placed agent the move request its state calls for; an agent on its way plans its
    // path afresh.
    void Restore(NavMeshAgent* a) {
        using Leg = NavMeshAgent::Leg;
        if (a->leg_ == Leg::None || a->leg_ == Leg::Arrived || a->isStopped)
            Halt(a->slot_);
        else
            RequestTarget(a);
    }

    // Doubles the crowd. Agents move over in their order, from where they stand, and plan
    // their paths afresh.
    bool Grow() {
        const int cap = std::max(1, capacity) * 2;
        CrowdPtr bigger = MakeCrowd(cap);
        if (!bigger) return false;
        std::vector<std::array<float, 3>> at;
        for (NavMeshAgent* a : agents)
            if (a->slot_ >= 0) {
                const float* p = crowd->getAgent(a->slot_)->npos;
                at.push_back({p[0], p[1], p[2]});
            }
        crowd = std::move(bigger);
        capacity = cap;
        size_t i = 0;
        for (NavMeshAgent* a : agents)
            if (a->slot_ >= 0) {
                const dtCrowdAgentParams params = Params(a, a->speed);
                a->slot_ = crowd->addAgent(at[i++].data(), &params);
                Restore(a);
            }
        return true;
    }

    void Remove(NavMeshAgent* a) {
        if (a->slot_ < 0) return;
        crowd->removeAgent(a->slot_);
        a->slot_ = -1;
        --placed;
    }

    // Puts the agent on the navmesh nearest its transform's position. Nothing is written to the
    // transform here: that happens after the next crowd update, so placing an agent during a
    // scene load (before that scene's bake) leaves its position for the bake to use.
    void Place(NavMeshAgent* a) {
        a->placePending_ = false;
        a->syncedPosition_ = a->transform()->position();
        if (!crowd) return;
        float p[3];
        dtPolyRef ref = 0;
        if (!Snap(Feet(a), ref, p)) {
            Vector3 at = Feet(a);
            Debug::LogWarning("NavMeshAgent '" + a->transform()->Path() + "': no navmesh near (" +
                              std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + ")");
            return;
        }
        if (placed >= capacity && !Grow()) {
            Debug::LogError("NavMeshAgent '" + a->transform()->Path() + "': the crowd could not grow");
            return;
        }
        const dtCrowdAgentParams params = Params(a, a->speed);
        a->slot_ = crowd->addAgent(p, &params);
        if (a->slot_ < 0) return;
        ++placed;
        a->stoppedApplied_ = a->isStopped;
        Restore(a);
    }

    void EnsurePlaced(NavMeshService& self, NavMeshAgent* a) {
        EnsureBaked(self);
        if (a->placePending_) Place(a);
    }

    // Corners of the path between two points on the mesh; false when it stops short of `end`.
    bool StraightPath(dtPolyRef startRef, const float* start, dtPolyRef endRef, const float* end,
                      std::vector<Vector3>& corners) const {
        corners.clear();
        dtPolyRef path[kMaxPathPolys];
        int n = 0;
        if (dtStatusFailed(query->findPath(startRef, endRef, start, end, &filter, path, &n, kMaxPathPolys)) || n == 0)
            return false;
        float goal[3];
        dtVcopy(goal, end);
        const bool complete = path[n - 1] == endRef;
        if (!complete && dtStatusFailed(query->closestPointOnPoly(path[n - 1], end, goal, nullptr))) return false;
        float pts[3 * kMaxPathPolys];
        int np = 0;
        if (dtStatusFailed(query->findStraightPath(start, goal, path, n, pts, nullptr, nullptr, &np, kMaxPathPolys)))
            return false;
        for (int i = 0; i < np; ++i) corners.push_back(FromDt(&pts[3 * i]));
        return complete;
    }

    // Before the crowd steps: follow the transform if code moved it, hand the crowd the agent's
    // current settings, steer the last leg, and set off again when pushed off after arriving.
    void BeforeStep(NavMeshAgent* a, float dt, const View& view) {
        using Leg = NavMeshAgent::Leg;
        if (a->placePending_) Place(a);
        if (!(a->transform()->position() == a->syncedPosition_)) {
            Remove(a);
            Place(a);
        }
        if (a->slot_ < 0) return;
        const dtCrowdAgent* ag = crowd->getAgent(a->slot_);

        float maxSpeed = a->speed;
        if (a->autoBraking && a->acceleration > 0 && a->leg_ == Leg::Path &&
            ag->targetState == DT_CROWDAGENT_TARGET_VALID && CornersReachEnd(ag)) {
            const float left = std::max(CornerDistance(ag) - a->stoppingDistance, 0.0f);
            maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * a->acceleration * left));
        }
        const bool watched = view.Watches(FromDt(ag->npos));
        const dtCrowdAgentParams params = Params(a, maxSpeed, watched);
        crowd->updateAgentParameters(a->slot_, &params);

        if (a->isStopped != a->stoppedApplied_) {
            a->stoppedApplied_ = a->isStopped;
            Restore(a);
            return;
        }
        if (a->isStopped || (a->leg_ != Leg::Approach && a->leg_ != Leg::Arrived)) {
            // Only mid-path: an agent whose path is being planned, or that nears its end, is
            // updated every frame.
            if (!watched && !a->isStopped && a->leg_ == Leg::Path && ag->state == DT_CROWDAGENT_STATE_WALKING &&
                ag->targetState == DT_CROWDAGENT_TARGET_VALID && !CornersReachEnd(ag) &&
                (a->slot_ + steps) % kCheapTurns != 0)
                coasting.push_back(a);
            return;
        }
        const float d = Vector3::Distance(FromDt(ag->npos), a->endPoint_);
        if (a->leg_ == Leg::Arrived) {
            if (d > a->stoppingDistance + a->radius) {
                a->leg_ = Leg::Path;
                Restore(a);
            }
            return;
        }
        if (d <= std::max(a->stoppingDistance, kArriveDistance)) {
            Arrive(a);
        } else if (d > a->stoppingDistance + 2 * kApproachRadii * params.radius) {
            a->leg_ = Leg::Path;  // pushed off the last leg: plan again
            Restore(a);
        } else {
            Drive(a, ag, d, dt);
        }
    }

    // A coasting agent sits out the crowd's update, which then neither steers it nor lets the
    // others meet it: it keeps its velocity for the frame, moved along its corridor over the
    // navmesh, and is back in the crowd for the next one.
    void Coast(NavMeshAgent* a, float dt) {
        dtCrowdAgent* ag = crowd->getEditableAgent(a->slot_);
        ag->active = true;
        float p[3];
        dtVmad(p, ag->npos, ag->vel, dt);
        if (ag->corridor.movePosition(p, query.get(), &filter)) dtVcopy(ag->npos, ag->corridor.getPos());
    }

    // Heads straight for the end of the path, no faster than braking (and the frame) allows.
    void Drive(NavMeshAgent* a, const dtCrowdAgent* ag, float d, float dt) {
        const float left = d - std::max(a->stoppingDistance, 0.0f);
        float v = std::min(a->speed, left / dt);
        if (a->autoBraking && a->acceleration > 0) v = std::min(v, std::sqrt(2.0f * a->acceleration * left));
        Vector3 dir = a->endPoint_ - FromDt(ag->npos);
        dir.y = 0;
        float vel[3];
        ToDt(dir.normalized() * std::max(v, 0.0f), vel);
        crowd->requestMoveVelocity(a->slot_, vel);
    }

    // After the crowd steps: move and turn the transform; note an agent that has arrived or
    // reached its last leg.
    void AfterStep(NavMeshAgent* a, float dt) {
        using Leg = NavMeshAgent::Leg;
        if (a->slot_ < 0) return;
        const dtCrowdAgent* ag = crowd->getAgent(a->slot_);
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) return;
        Transform* t = a->transform();
        t->SetPosition(FromDt(ag->npos) + Vector3{0, a->baseOffset, 0});
        a->syncedPosition_ = t->position();
        const Vector3 heading{ag->vel[0], 0, ag->vel[2]};
        if (a->updateRotation && heading.sqrMagnitude() > kTurnMinSpeedSqr)
            t->SetRotation(
                Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(heading), a->angularSpeed * dt));

        if (a->leg_ != Leg::Path || a->isStopped || ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
            !CornersReachEnd(ag))
            return;
        const float left = CornerDistance(ag);
        if (left <= std::max(a->stoppingDistance, kArriveDistance)) {
            a->endPoint_ = FromDt(ag->corridor.getTarget());
            Arrive(a);
        } else if (ag->ncorners <= 1 && left <= kApproachRadii * ag->params.radius) {
            a->endPoint_ = FromDt(ag->corridor.getTarget());
            a->leg_ = Leg::Approach;
        }
    }
};

NavMeshService::NavMeshService(World& world) : impl_(std::make_unique<Impl>(world, settings)) {}

NavMeshService::~NavMeshService() {
    for (NavMeshAgent* a : impl_->agents) {
        a->service_ = nullptr;
        a->slot_ = -1;
    }
}

bool NavMeshService::Bake() {
    Impl& m = *impl_;
    m.baked = true;
    // Agents leave the old crowd before the mesh under it goes.
    for (NavMeshAgent* a : m.agents) a->slot_ = -1;
    m.placed = 0;
    m.crowd.reset();
    m.query.reset();
    m.mesh.reset();

    const nav::NavGeometry geometry = nav::CollectGeometry(m.world, settings.agentMaxSlope);
    std::string error;
    m.mesh = nav::BuildNavMesh(geometry, settings, error);
    if (!error.empty()) Debug::LogError("NavMesh bake failed: " + error);
    if (m.mesh) {
        m.query.reset(dtAllocNavMeshQuery());
        if (!m.query || dtStatusFailed(m.query->init(m.mesh.get(), kQueryNodes))) {
            Debug::LogError("NavMesh bake failed: no memory for queries");
            m.query.reset();
            m.mesh.reset();
        }
    }
    if (m.mesh) {
        m.capacity = std::max({settings.crowdCapacity, static_cast<int>(m.agents.size()), 1});
        m.crowd = m.MakeCrowd(m.capacity);
        if (!m.crowd) Debug::LogError("NavMesh bake failed: no memory for the crowd");
    }
    if (!m.crowd && !m.agents.empty())
        Debug::LogWarning("NavMesh: nothing walkable was baked; " + std::to_string(m.agents.size()) +
                          " agents stay off the navmesh");
    for (NavMeshAgent* a : m.agents) m.Place(a);
    return m.crowd != nullptr;
}

bool NavMeshService::hasNavMesh() const { return impl_->crowd != nullptr; }

int NavMeshService::polygonCount() const {
    const dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh) return 0;
    int n = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header) n += tile->header->polyCount;
    return n;
}

int NavMeshService::crowdCapacity() const { return impl_->capacity; }

bool NavMeshService::SamplePosition(Vector3 point, float maxDistance, Vector3& hit) {
    Impl& m = *impl_;
    m.EnsureBaked(*this);
    if (!m.query || !(maxDistance >= 0)) return false;
    float p[3], ext[3] = {maxDistance, maxDistance, maxDistance}, nearest[3];
    ToDt(point, p);
    dtPolyRef ref = 0;
    if (dtStatusFailed(m.query->findNearestPoly(p, ext, &m.filter, &ref, nearest)) || !ref) return false;
    if (Vector3::Distance(point, FromDt(nearest)) > maxDistance) return false;
    hit = FromDt(nearest);
    return true;
}

bool NavMeshService::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
    Impl& m = *impl_;
    corners.clear();
    m.EnsureBaked(*this);
    float a[3], b[3];
    dtPolyRef ra = 0, rb = 0;
    if (!m.Snap(from, ra, a) || !m.Snap(to, rb, b)) return false;
    return m.StraightPath(ra, a, rb, b, corners);
}

std::vector<NavMeshService::BorderEdge> NavMeshService::BorderEdges(const std::vector<Vector3>& from) {
    Impl& m = *impl_;
    m.EnsureBaked(*this);
    std::vector<BorderEdge> edges;
    const dtNavMesh* mesh = m.mesh.get();
    if (!mesh) return edges;
    std::vector<dtPolyRef> open;
    std::unordered_set<dtPolyRef> seen;
    for (Vector3 p : from) {
        float snapped[3];
        dtPolyRef ref = 0;
        if (m.Snap(p, ref, snapped) && seen.insert(ref).second) open.push_back(ref);
    }
    while (!open.empty()) {
        const dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        if (poly->getType() != DT_POLYTYPE_GROUND) continue;
        // Every edge shared with another polygon, in this tile or the next, has a link.
        std::array<bool, DT_VERTS_PER_POLYGON> linked{};
        for (unsigned l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            const dtLink& link = tile->links[l];
            if (link.edge < poly->vertCount) linked[link.edge] = true;
            if (link.ref && seen.insert(link.ref).second) open.push_back(link.ref);
        }
        Vector3 centre;
        for (int v = 0; v < poly->vertCount; ++v) centre += FromDt(&tile->verts[poly->verts[v] * 3]);
        centre = centre / static_cast<float>(poly->vertCount);
        for (int v = 0; v < poly->vertCount; ++v) {
            if (linked[v]) continue;
            const Vector3 a = FromDt(&tile->verts[poly->verts[v] * 3]);
            const Vector3 b = FromDt(&tile->verts[poly->verts[(v + 1) % poly->vertCount] * 3]);
            Vector3 out{b.z - a.z, 0, a.x - b.x};
            if (out.sqrMagnitude() < 1e-12f) continue;
            out = out.normalized();
            if (Vector3::Dot(out, (a + b) * 0.5f - centre) < 0) out = out * -1.0f;
            edges.push_back({a, b, out});
        }
    }
    return edges;
}

void NavMeshService::PostUpdate(double dt) {
    Impl& m = *impl_;
    m.EnsureBaked(*this);
    if (!m.crowd || dt <= 0) return;
    const View view(settings);
    m.coasting.clear();
    for (NavMeshAgent* a : m.agents) m.BeforeStep(a, static_cast<float>(dt), view);
    // Out of the crowd only for its update: no agent is added or removed in between.
    for (NavMeshAgent* a : m.coasting) m.crowd->getEditableAgent(a->slot_)->active = false;
    m.crowd->update(static_cast<float>(dt), nullptr);
    for (NavMeshAgent* a : m.coasting) m.Coast(a, static_cast<float>(dt));
    ++m.steps;
    for (NavMeshAgent* a : m.agents) m.AfterStep(a, static_cast<float>(dt));
}

// A scene with nothing walkable (the menus) simply has no navmesh.
void NavMeshService::SceneLoaded(Scene&) { (void)Bake(); }

void NavMeshService::Join(NavMeshAgent* a) {
    impl_->agents.push_back(a);
    a->service_ = this;
    a->slot_ = -1;
    a->placePending_ = true;
    a->leg_ = NavMeshAgent::Leg::None;
}

void NavMeshService::Leave(NavMeshAgent* a) {
    Impl& m = *impl_;
    m.Remove(a);
    std::erase(m.agents, a);
    a->service_ = nullptr;
    a->placePending_ = false;
    a->leg_ = NavMeshAgent::Leg::None;
}

bool NavMeshService::IsOnNavMesh(NavMeshAgent* a) {
    impl_->EnsurePlaced(*this, a);
    return a->slot_ >= 0;
}

bool NavMeshService::SetDestination(NavMeshAgent* a, Vector3 target) {
    using Leg = NavMeshAgent::Leg;
    Impl& m = *impl_;
    m.EnsurePlaced(*this, a);
    if (a->slot_ < 0) return false;
    float p[3];
    dtPolyRef ref = 0;
    if (!m.Snap(target, ref, p)) return false;
    const Vector3 snapped = FromDt(p);
    if (a->leg_ != Leg::None && snapped == a->destination_) return true;
    a->destination_ = snapped;
    const dtCrowdAgent* ag = m.crowd->getAgent(a->slot_);
    const float near = Vector3::Distance(snapped, a->endPoint_);
    if (a->leg_ == Leg::Arrived && Vector3::Distance(FromDt(ag->npos), snapped) <= a->stoppingDistance) {
        a->endPoint_ = snapped;  // still close enough where it stands
        return true;
    }
    if (!a->isStopped) {
        if (a->leg_ == Leg::Path && m.MoveTarget(a, p)) return true;
        if (a->leg_ == Leg::Approach && near <= kMinRetarget && m.InSight(ag, p)) {
            a->endPoint_ = snapped;
            return true;
        }
    }
    a->leg_ = Leg::Path;
    m.Restore(a);
    return true;
}

float NavMeshService::RemainingDistance(const NavMeshAgent* a) const {
    Impl& m = *impl_;
    using Leg = NavMeshAgent::Leg;
    if (a->slot_ < 0 || a->leg_ == Leg::None) return 0;
    const dtCrowdAgent* ag = m.crowd->getAgent(a->slot_);
    if (a->leg_ == Leg::Approach || a->leg_ == Leg::Arrived) return Vector3::Distance(FromDt(ag->npos), a->endPoint_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && CornersReachEnd(ag)) return CornerDistance(ag);
    // The path is still being planned (or the agent is held): measure it in full.
    float end[3];
    dtPolyRef endRef = 0;
    if (!m.Snap(a->destination_, endRef, end)) return Mathf::Infinity;
    std::vector<Vector3> corners;
    m.StraightPath(ag->corridor.getFirstPoly(), ag->npos, endRef, end, corners);
    if (corners.empty()) return Mathf::Infinity;
    float d = 0;
    Vector3 from = FromDt(ag->npos);
    for (Vector3 c : corners) {
        d += Vector3::Distance(from, c);
        from = c;
    }
    return d;
}

Vector3 NavMeshService::Velocity(const NavMeshAgent* a) const {
    if (a->slot_ < 0) return {};
    return FromDt(impl_->crowd->getAgent(a->slot_)->vel);
}

bool NavMeshService::Warp(NavMeshAgent* a, Vector3 position) {
    Impl& m = *impl_;
    m.EnsureBaked(*this);
    if (!m.crowd) return false;
    float p[3];
    dtPolyRef ref = 0;
    if (!m.Snap(position, ref, p)) return false;
    m.Remove(a);
    a->leg_ = NavMeshAgent::Leg::None;
    a->transform()->SetPosition(FromDt(p) + Vector3{0, a->baseOffset, 0});
    m.Place(a);
    return a->slot_ >= 0;
}

void NavMeshService::ResetPath(NavMeshAgent* a) {
    a->leg_ = NavMeshAgent::Leg::None;
    if (a->slot_ >= 0) impl_->Halt(a->slot_);
}

}  // namespace engine
