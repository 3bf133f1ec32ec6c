// Agents walking along Detour path corridors.
//
// [SECTION] set and handles
// [SECTION] placing and planning
// [SECTION] walking
// [SECTION] off-mesh links
// [SECTION] queries
#include "engine/nav/Agent.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>

#include "engine/nav/NavMeshImpl.h"

namespace nr::nav {

namespace {
constexpr int kMaxCorridor = 1024;
constexpr int kMaxRoute = 256;      // corners of a straightened route, at most
constexpr int kSteerCorners = 4;
constexpr float kAvoidMargin = 0.3f;  // metres of room kept between two agents
constexpr float kAvoidWeight = 2.0f;  // how hard a near agent bends the heading
constexpr float kAvoidHorizon = 0.6f; // seconds ahead an agent sees a meeting coming
constexpr float kRestMargin = 0.05f;       // comes to rest this far inside the stopping distance
constexpr float kArrived = 0.01f;          // closer than this to where it means to rest is there
constexpr float kTopologyInterval = 0.5f;  // seconds between local replans of the corridor

float dist2D(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Scene data and scripts write these; a NaN or a negative speed must not walk the agent off the
// world, so out-of-range values read as the nearest sensible one.
void sanitize(AgentParams& p) {
    auto fix = [](float& v, float lo, float fallback) { v = std::isfinite(v) ? std::max(lo, v) : fallback; };
    fix(p.speed, 0, 0);
    fix(p.angularSpeed, 0, 0);
    fix(p.acceleration, 0, 0);
    fix(p.stoppingDistance, 0, 0);
    fix(p.radius, 0.01f, 0.5f);
    fix(p.height, 0.01f, 2.0f);
}
}  // namespace

struct AgentSet::Impl {
    NavMesh* mesh = nullptr;
    uint32_t meshEpoch = 1;  // bumped on every setNavMesh
    struct Slot {
        std::unique_ptr<Agent> agent;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    // Removed agents, kept with their buffers (the corridor's polygons, the route): a behaviour
    // that switches its agent off and on every frame must not make a new one each time.
    std::vector<std::unique_ptr<Agent>> spares;
    uint32_t nextGeneration = 1;
    size_t live = 0;
};

// What an agent knows besides its buffers: a recycled agent starts again from a fresh copy of it.
struct AgentState {
    Vec3 pos;
    Vec3 vel;
    float speedNow = 0;  // scalar speed along the path, changed at `acceleration`
    float yaw = 0;
    bool enabled = true;
    bool placed = false;
    uint32_t epoch = 0;     // of the mesh it is placed on
    uint32_t revision = 0;  // of that mesh's walkable state when it last planned
    bool stopped = false;

    bool wantsDestination = false;
    Vec3 destination;
    bool pending = false;
    bool hasPath = false;
    PathStatus status = PathStatus::Invalid;
    bool resting = false;  // arrived within the stopping distance

    bool onLink = false;
    bool linkWaiting = false;  // at a link's start, waiting for completeOffMeshLink
    int linkLeg = 0;           // 0: to the link's start, 1: across it
    OffMeshLinkData link;
    float topologyTimer = 0;

    mutable bool distanceValid = false;
    mutable float remainingCache = 0;
    mutable size_t routeAt = 0;     // of `route` below
    mutable bool routeValid = false;
};

struct Agent::Impl : AgentState {
    AgentSet::Impl* set = nullptr;
    mutable dtPathCorridor corridor;  // straightening its corners is bookkeeping, not a change
    // The straightened route as last computed in full, with the length from each corner to its
    // end: walking on only shortens its front, so most frames find the next corner in it and add
    // one distance instead of straightening the whole corridor again.
    mutable std::vector<Vec3> route;
    mutable std::vector<float> routeTail;

    dtNavMeshQuery* query() const { return set->mesh ? set->mesh->impl().query : nullptr; }
    NavMesh::Impl* mesh() const { return set->mesh ? &set->mesh->impl() : nullptr; }
    void filter(dtQueryFilter& f) const { mesh()->filter(params->areaMask, f); }
    AgentParams* params = nullptr;
    // The order it joined its set in: ties between agents are broken by it, never by where the
    // agents sit in memory, so a seeded run walks the same way every time.
    uint32_t joined = 0;

    void extents(float* ext) const {
        const float* base = mesh()->extents;
        ext[0] = std::max(base[0], params->radius * 2);
        ext[1] = std::max(base[1], params->height);
        ext[2] = ext[0];
    }

    bool place();
    bool plan();
    void unplace() {
        routeValid = false;
        placed = false;
        hasPath = false;
        onLink = false;
        linkWaiting = false;
        link = {};
        vel = {};
        speedNow = 0;
        distanceValid = false;
    }
    void step(float dt);
    void steerAround(float dir[3]) const;
    void stepLink(float dt);
    void finishLink();
    float computeRemaining() const;
};

// =====================================================================================================
// [SECTION] set and handles
// =====================================================================================================

AgentSet::AgentSet() : impl_(std::make_unique<Impl>()) {}
AgentSet::~AgentSet() = default;

void AgentSet::setNavMesh(NavMesh* mesh) {
    impl_->mesh = mesh;
    ++impl_->meshEpoch;
    // Nothing of the old mesh may be followed after this: every agent forgets its polygons now.
    for (auto& s : impl_->slots)
        if (s.agent) {
            auto& a = *s.agent->impl_;
            a.unplace();
            if (a.wantsDestination) a.pending = true;
            a.place();  // and plans a goal it had
        }
}

NavMesh* AgentSet::navMesh() const { return impl_->mesh; }

AgentId AgentSet::add(Vec3 position, const AgentParams& params) {
    std::unique_ptr<Agent> agent;
    if (!impl_->spares.empty()) {
        agent = std::move(impl_->spares.back());
        impl_->spares.pop_back();
        Agent::Impl& a = *agent->impl_;
        static_cast<AgentState&>(a) = AgentState{};  // nothing of its last life survives
        a.route.clear();
        a.routeTail.clear();
        // The corridor is set afresh by place(); until then it must not hold old polygons.
        float origin[3] = {0, 0, 0};
        a.corridor.reset(0, origin);
    } else {
        auto impl = std::make_unique<Agent::Impl>();
        impl->set = impl_.get();
        impl->corridor.init(kMaxCorridor);
        // Room for the longest route the straightening gives, so that reading the remaining
        // distance never grows them in play (a spare agent keeps its room).
        impl->route.reserve(kMaxRoute);
        impl->routeTail.reserve(kMaxRoute);
        agent.reset(new Agent(std::move(impl)));
    }
    agent->impl_->pos = finite(position) ? position : Vec3{};
    agent->params = params;
    agent->impl_->params = &agent->params;
    uint32_t index;
    if (!impl_->freeSlots.empty()) {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(impl_->slots.size());
        impl_->slots.emplace_back();
        // Room to take each one back (a death, a hidden character) without growing in play.
        impl_->freeSlots.reserve(impl_->slots.capacity());
        impl_->spares.reserve(impl_->slots.capacity());
    }
    auto& slot = impl_->slots[index];
    slot.agent = std::move(agent);
    slot.generation = impl_->nextGeneration++;
    if (impl_->nextGeneration == 0) impl_->nextGeneration = 1;
    slot.agent->impl_->joined = slot.generation;
    ++impl_->live;
    slot.agent->impl_->place();
    return {index, slot.generation};
}

void AgentSet::remove(AgentId id) {
    if (!get(id)) return;
    auto& slot = impl_->slots[id.index];
    impl_->spares.push_back(std::move(slot.agent));
    slot.generation = 0;
    impl_->freeSlots.push_back(id.index);
    --impl_->live;
}

Agent* AgentSet::get(AgentId id) const {
    if (!id || id.index >= impl_->slots.size()) return nullptr;
    const auto& slot = impl_->slots[id.index];
    return slot.generation == id.generation ? slot.agent.get() : nullptr;
}

size_t AgentSet::size() const { return impl_->live; }

void AgentSet::update(float dt) {
    for (auto& s : impl_->slots)
        if (s.agent) s.agent->update(dt);
}

Agent::Agent(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Agent::~Agent() = default;

// =====================================================================================================
// [SECTION] placing and planning
// =====================================================================================================

bool Agent::Impl::place() {
    placed = false;
    if (!enabled || !query()) return false;
    dtQueryFilter f;
    filter(f);
    float ext[3], onMesh[3];
    extents(ext);
    dtPolyRef ref = mesh()->nearest(ptr(pos), ext, f, onMesh);
    if (!ref) return false;
    placed = true;
    epoch = set->meshEpoch;
    revision = mesh()->revision;
    pos = vec(onMesh);
    corridor.reset(ref, onMesh);
    hasPath = false;
    distanceValid = false;
    if (wantsDestination) plan();
    return true;
}

bool Agent::Impl::plan() {
    distanceValid = false;
    routeValid = false;
    resting = false;
    if (!placed || !query()) {
        pending = wantsDestination;
        return false;
    }
    pending = false;
    revision = mesh()->revision;
    dtQueryFilter f;
    filter(f);
    float ext[3], epos[3];
    extents(ext);
    dtNavMeshQuery* q = query();

    dtPolyRef start = corridor.getFirstPoly();
    if (!start || !q->isValidPolyRef(start, &f)) {
        float onMesh[3];
        start = mesh()->nearest(ptr(pos), ext, f, onMesh);
        if (!start) {
            hasPath = false;
            status = PathStatus::Invalid;
            return false;
        }
        pos = vec(onMesh);
        corridor.reset(start, onMesh);
    }
    dtPolyRef end = mesh()->nearest(ptr(destination), ext, f, epos);
    if (!end) {
        hasPath = false;
        status = PathStatus::Invalid;
        corridor.reset(start, ptr(pos));
        return false;
    }
    dtPolyRef polys[kMaxCorridor];
    int n = 0;
    dtStatus st = q->findPath(start, end, ptr(pos), epos, &f, polys, &n, kMaxCorridor);
    if (dtStatusFailed(st) || n == 0) {
        hasPath = false;
        status = PathStatus::Invalid;
        corridor.reset(start, ptr(pos));
        return false;
    }
    float target[3];
    if (polys[n - 1] == end) {
        status = PathStatus::Complete;
        dtVcopy(target, epos);
    } else {
        status = PathStatus::Partial;
        q->closestPointOnPoly(polys[n - 1], epos, target, nullptr);
    }
    corridor.setCorridor(target, polys, n);
    hasPath = true;
    topologyTimer = 0;
    return true;
}

bool Agent::setDestination(Vec3 p) {
    auto& a = *impl_;
    if (!a.enabled || !finite(p)) return false;
    sanitize(params);
    // The same goal again (several alerts in one step name the same spot): nothing to do.
    if (a.placed && a.wantsDestination && a.hasPath && !a.onLink && p == a.destination && a.mesh() &&
        a.revision == a.mesh()->revision)
        return true;
    if (a.placed && a.query()) {
        dtQueryFilter f;
        a.filter(f);
        const bool creeping = a.hasPath && !a.onLink && a.status == PathStatus::Complete &&
                              a.revision == a.mesh()->revision && distance(p, a.destination) < 1.0f;
        // A goal that only crept (a chased player) slides the corridor's end instead of a new
        // search; sliding it along the floor right onto the goal also shows there is floor there.
        if (creeping) {
            if (a.corridor.moveTargetPosition(ptr(p), a.query(), &f) && dist2D(a.corridor.getTarget(), ptr(p)) < 1e-3f &&
                std::fabs(a.corridor.getTarget()[1] - p.y) < a.params->height) {
                a.destination = p;
                a.distanceValid = false;
                a.routeValid = false;
                a.resting = false;
                return true;
            }
        }
        // Is there floor near the new goal at all? Without it the old path stands (planned again
        // when the slide above moved its end part of the way).
        float ext[3], onMesh[3];
        a.extents(ext);
        if (!a.mesh()->nearest(ptr(p), ext, f, onMesh)) {
            if (creeping) a.plan();
            return false;
        }
        if (creeping) {
            if (a.corridor.moveTargetPosition(onMesh, a.query(), &f) && dist2D(a.corridor.getTarget(), onMesh) < 1e-3f &&
                std::fabs(a.corridor.getTarget()[1] - onMesh[1]) < a.params->height) {
                a.destination = p;
                a.distanceValid = false;
                a.routeValid = false;
                a.resting = false;
                return true;
            }
        }
    }
    a.destination = p;
    a.wantsDestination = true;
    if (a.onLink) {
        a.pending = false;  // replanned from the link's far end when it lands
        return true;
    }
    a.plan();
    return true;
}

Vec3 Agent::destination() const { return impl_->wantsDestination ? impl_->destination : impl_->pos; }

void Agent::resetPath() {
    auto& a = *impl_;
    a.wantsDestination = false;
    a.pending = false;
    a.hasPath = false;
    a.status = PathStatus::Invalid;
    a.distanceValid = false;
    a.routeValid = false;
    if (a.placed && !a.onLink) a.corridor.reset(a.corridor.getFirstPoly(), ptr(a.pos));
}

void Agent::setStopped(bool s) {
    impl_->stopped = s;
    if (s) {
        impl_->vel = {};
        impl_->speedNow = 0;
    }
}
bool Agent::isStopped() const { return impl_->stopped; }

bool Agent::warp(Vec3 p) {
    auto& a = *impl_;
    if (!finite(p)) return false;
    a.onLink = a.linkWaiting = false;
    a.link = {};
    a.pos = p;
    a.vel = {};
    a.speedNow = 0;
    return a.enabled && a.place();
}

void Agent::move(Vec3 offset) {
    auto& a = *impl_;
    if (!a.enabled || !finite(offset) || a.onLink) return;
    if (!a.placed || !a.query()) {
        a.pos += offset;
        return;
    }
    dtQueryFilter f;
    a.filter(f);
    Vec3 target = a.pos + offset;
    if (a.corridor.movePosition(ptr(target), a.query(), &f)) a.pos = vec(a.corridor.getPos());
    a.distanceValid = false;
}

void Agent::setEnabled(bool e) {
    auto& a = *impl_;
    if (a.enabled == e) return;
    a.enabled = e;
    if (!e) {
        a.unplace();
        a.wantsDestination = false;
        a.pending = false;
        a.status = PathStatus::Invalid;
    } else {
        a.place();
    }
}

bool Agent::enabled() const { return impl_->enabled; }

// =====================================================================================================
// [SECTION] walking
// =====================================================================================================

void Agent::update(float dt) { impl_->step(dt); }

void Agent::Impl::step(float dt) {
    if (!enabled || !(dt > 0)) return;
    sanitize(*params);
    if (placed && epoch != set->meshEpoch) unplace();
    if (!placed && !place()) {
        vel = {};
        return;
    }
    if (onLink) {
        stepLink(dt);
        return;
    }
    // Something changed what is walkable (a link switched off): plan the same goal again.
    if (wantsDestination && revision != mesh()->revision) plan();
    if (!hasPath || stopped) {
        vel = {};
        speedNow = 0;
        return;
    }
    dtNavMeshQuery* q = query();
    dtQueryFilter f;
    filter(f);

    float corners[kSteerCorners * 3];
    unsigned char flags[kSteerCorners];
    dtPolyRef refs[kSteerCorners];
    int n = corridor.findCorners(corners, flags, refs, kSteerCorners, q, &f);
    if (n == 0) {
        vel = {};
        speedNow = 0;
        resting = true;
        return;
    }
    const float* here = ptr(pos);
    bool endInView = (flags[n - 1] & DT_STRAIGHTPATH_END) != 0;
    float toEnd = dtVdist(here, &corners[0]);
    for (int i = 1; i < n; ++i) toEnd += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
    const float stopAt = std::max(0.0f, params->stoppingDistance - kRestMargin);

    // Off-mesh link ahead and close: take it.
    if ((flags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) && dist2D(here, &corners[0]) < std::max(0.1f, params->radius)) {
        dtPolyRef linkRefs[2];
        float s[3], e[3];
        if (corridor.moveOverOffmeshConnection(refs[0], linkRefs, s, e, q)) {
            onLink = true;
            linkWaiting = !params->autoTraverseOffMeshLink;
            linkLeg = 0;
            link.valid = true;
            link.start = vec(s);
            link.end = vec(e);
            const dtOffMeshConnection* con = mesh()->mesh->getOffMeshConnectionByRef(refs[0]);
            link.userId = con ? con->userId : 0;
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            link.area = dtStatusSucceed(mesh()->mesh->getTileAndPolyByRef(refs[0], &tile, &poly)) ? poly->getArea() : 0;
            distanceValid = false;
            routeValid = false;
            stepLink(dt);
            return;
        }
        // The link vanished under us (switched off): plan again.
        plan();
        return;
    }

    // Arrived: rest until the goal moves off again (beyond the stopping distance itself).
    if (endInView) {
        float limit = resting ? std::max(params->stoppingDistance, stopAt + kArrived) : stopAt + kArrived;
        if (toEnd <= limit) {
            resting = true;
            vel = {};
            speedNow = 0;
            return;
        }
    }
    resting = false;

    // Head for the first corner that is not under our feet.
    int c = 0;
    while (c < n - 1 && dist2D(here, &corners[c * 3]) < 0.01f) ++c;
    float dir[3];
    dtVsub(dir, &corners[c * 3], here);
    dir[1] = 0;
    float len = dtVlen(dir);
    if (len < 1e-6f) {
        vel = {};
        speedNow = 0;
        return;
    }
    dtVscale(dir, dir, 1.0f / len);
    steerAround(dir);

    float want = std::max(0.0f, params->speed);
    if (params->autoBraking && endInView)
        want = std::min(want, std::sqrt(2.0f * std::max(0.1f, params->acceleration) * std::max(0.0f, toEnd - stopAt)));
    const float accel = std::max(0.0f, params->acceleration);
    if (accel <= 0)
        speedNow = want;
    else if (speedNow < want)
        speedNow = std::min(want, speedNow + accel * dt);
    else
        speedNow = std::max(want, speedNow - accel * dt);

    float stepLen = speedNow * dt;
    if (endInView) stepLen = std::min(stepLen, std::max(0.0f, toEnd - stopAt));
    if (c == n - 1) stepLen = std::min(stepLen, len);
    float next[3];
    dtVmad(next, here, dir, stepLen);
    Vec3 before = pos;
    if (corridor.movePosition(next, q, &f)) pos = vec(corridor.getPos());
    vel = (pos - before) / dt;
    distanceValid = false;

    // Face where we walk.
    if (speedNow > 0.05f) {
        float wantYaw = std::atan2(dir[0], dir[2]) * kRad2Deg;
        float diff = std::remainder(wantYaw - yaw, 360.0f);
        float maxTurn = std::max(0.0f, params->angularSpeed) * dt;
        yaw += std::clamp(diff, -maxTurn, maxTurn);
        yaw = std::remainder(yaw, 360.0f);
    }

    // Keep the corridor short and straight as the agent drifts from where it was planned.
    const int polysBefore = corridor.getPathCount();
    topologyTimer += dt;
    if (topologyTimer >= kTopologyInterval) {
        topologyTimer = 0;
        corridor.optimizePathTopology(q, &f);
    }
    if (n > 1) corridor.optimizePathVisibility(&corners[std::min(1, n - 1) * 3], 30.0f * params->radius, q, &f);
    if (corridor.getPathCount() != polysBefore) routeValid = false;
}

// Local avoidance: an agent bends its heading away from the agents it is about to touch (walking
// or standing), more the closer they are, and never turns back on its path. It still moves with
// its corridor, so it stays on the mesh, and stopping or resuming keeps its path.
void Agent::Impl::steerAround(float dir[3]) const {
    float ax = 0, az = 0;
    const float mySpeed = std::max(speedNow, 0.5f * std::max(0.0f, params->speed));
    const float vx = dir[0] * mySpeed, vz = dir[2] * mySpeed;
    for (const auto& s : set->slots) {
        const Agent* o = s.agent.get();
        if (!o || o->impl_.get() == this) continue;
        const Impl& b = *o->impl_;
        if (!b.placed || !b.enabled || b.onLink) continue;
        float px = pos.x - b.pos.x, pz = pos.z - b.pos.z;
        const float reach = params->radius + b.params->radius + kAvoidMargin;
        const float look = reach + (mySpeed + b.speedNow) * kAvoidHorizon;
        if (std::fabs(px) >= look || std::fabs(pz) >= look || px * px + pz * pz >= look * look) continue;
        if (std::fabs(pos.y - b.pos.y) > params->height) continue;
        // Where the two will be closest within the horizon, each keeping its velocity.
        float rvx = vx - b.vel.x, rvz = vz - b.vel.z;
        float rv2 = rvx * rvx + rvz * rvz;
        float t = rv2 > 1e-8f ? std::clamp(-(px * rvx + pz * rvz) / rv2, 0.0f, kAvoidHorizon) : 0.0f;
        float cx = px + rvx * t, cz = pz + rvz * t;
        float d = std::sqrt(cx * cx + cz * cz);
        if (d >= reach) continue;
        if (d < 1e-3f) {
            // Dead ahead on the same line: part to the side, each of the pair its own way.
            cx = dir[2];
            cz = -dir[0];
            if (joined < b.joined) cx = -cx, cz = -cz;
            d = 1e-3f;
            float l = std::sqrt(cx * cx + cz * cz);
            if (l < 1e-6f) continue;
            cx /= l, cz /= l;
        } else {
            cx /= d, cz /= d;
        }
        float push = (reach - d) / reach * (1.0f - 0.5f * t / kAvoidHorizon);
        ax += cx * push;
        az += cz * push;
    }
    if (ax == 0 && az == 0) return;
    float nx = dir[0] + ax * kAvoidWeight, nz = dir[2] + az * kAvoidWeight;
    // Never against the path: keep some of the heading along it.
    float along = nx * dir[0] + nz * dir[2];
    if (along < 0.3f) {
        nx += dir[0] * (0.3f - along);
        nz += dir[2] * (0.3f - along);
    }
    float l = std::sqrt(nx * nx + nz * nz);
    if (l < 1e-6f) return;
    dir[0] = nx / l;
    dir[2] = nz / l;
}

// =====================================================================================================
// [SECTION] off-mesh links
// =====================================================================================================

void Agent::Impl::stepLink(float dt) {
    if (stopped || linkWaiting) {
        vel = {};
        speedNow = 0;
        return;
    }
    // Straight at the agent's speed: first onto the link's start, then across to its end.
    float budget = std::max(0.0f, params->speed) * dt;
    Vec3 before = pos;
    while (budget > 0 && onLink) {
        Vec3 target = linkLeg == 0 ? link.start : link.end;
        float d = distance(pos, target);
        if (d <= budget) {
            pos = target;
            budget -= d;
            if (linkLeg == 0)
                linkLeg = 1;
            else
                finishLink();
        } else {
            pos = pos + (target - pos) * (budget / d);
            budget = 0;
        }
    }
    vel = (pos - before) / dt;
    speedNow = std::max(0.0f, params->speed);
    Vec3 dir = vel;
    dir.y = 0;
    if (dir.lengthSq() > 1e-8f) {
        float wantYaw = std::atan2(dir.x, dir.z) * kRad2Deg;
        float diff = std::remainder(wantYaw - yaw, 360.0f);
        float maxTurn = std::max(0.0f, params->angularSpeed) * dt;
        yaw = std::remainder(yaw + std::clamp(diff, -maxTurn, maxTurn), 360.0f);
    }
    distanceValid = false;
}

void Agent::Impl::finishLink() {
    routeValid = false;
    onLink = false;
    linkWaiting = false;
    link = {};
    // The corridor already starts past the link; settle onto its floor.
    dtQueryFilter f;
    filter(f);
    dtNavMeshQuery* q = query();
    float h = pos.y;
    if (q && corridor.getFirstPoly() && dtStatusSucceed(q->getPolyHeight(corridor.getFirstPoly(), ptr(pos), &h))) pos.y = h;
    if (q) corridor.movePosition(ptr(pos), q, &f);
    distanceValid = false;
    // A destination set while on the link is planned from where we land (and so is the old one:
    // one search a link is cheap, and it catches every change made meanwhile).
    if (wantsDestination) plan();
}

void Agent::completeOffMeshLink() {
    auto& a = *impl_;
    if (!a.onLink) return;
    a.pos = a.link.end;
    a.finishLink();
}

bool Agent::isOnOffMeshLink() const { return impl_->onLink; }
OffMeshLinkData Agent::currentOffMeshLink() const { return impl_->link; }

// =====================================================================================================
// [SECTION] queries
// =====================================================================================================

float Agent::Impl::computeRemaining() const {
    if (!hasPath || !placed) return 0;
    dtNavMeshQuery* q = query();
    float sum = 0;
    const float* from = ptr(pos);
    float landing[3];
    if (onLink) {
        if (linkLeg == 0) sum += distance(pos, link.start) + distance(link.start, link.end);
        else sum += distance(pos, link.end);
        dtVcopy(landing, ptr(link.end));
        from = landing;
    }
    if (!onLink && routeValid) {
        dtQueryFilter f;
        filter(f);
        // The start point and corners within a centimetre are pruned from these: ask for enough.
        float next[kSteerCorners * 3];
        unsigned char flags[kSteerCorners];
        dtPolyRef refs[kSteerCorners];
        int nc = corridor.findCorners(next, flags, refs, kSteerCorners, q, &f);
        if (nc > 0)
            for (size_t i = routeAt; i < route.size() && i < routeAt + 4; ++i)
                if (dtVdistSqr(ptr(route[i]), next) < 1e-6f) {
                    routeAt = i;
                    return dtVdist(from, next) + routeTail[i];
                }
    }
    constexpr int kMax = kMaxRoute;
    float corners[kMax * 3];
    int n = 0;
    q->findStraightPath(from, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), corners, nullptr,
                        nullptr, &n, kMax);
    route.resize(n);
    routeTail.resize(n);
    for (int i = 0; i < n; ++i) route[i] = vec(&corners[i * 3]);
    float tail = 0;
    for (int i = n - 1; i >= 0; --i) {
        routeTail[i] = tail;
        if (i > 0) tail += distance(route[i - 1], route[i]);
    }
    routeAt = 0;
    routeValid = !onLink && n > 0 && n < kMax;
    if (n > 0) sum += dtVdist(from, &corners[0]) + routeTail[0];
    return sum;
}

float Agent::remainingDistance() const {
    auto& a = *impl_;
    if (a.pending) return std::numeric_limits<float>::infinity();
    if (!a.distanceValid) {
        a.remainingCache = a.computeRemaining();
        a.distanceValid = true;
    }
    return a.remainingCache;
}

std::vector<Vec3> Agent::pathCorners() const {
    auto& a = *impl_;
    std::vector<Vec3> out;
    if (!a.hasPath || !a.placed) return out;
    constexpr int kMax = 256;
    float corners[kMax * 3];
    int n = 0;
    a.query()->findStraightPath(ptr(a.pos), a.corridor.getTarget(), a.corridor.getPath(), a.corridor.getPathCount(),
                                corners, nullptr, nullptr, &n, kMax);
    for (int i = 0; i < n; ++i) out.push_back(vec(&corners[i * 3]));
    return out;
}

bool Agent::hasPath() const { return impl_->hasPath; }
bool Agent::pathPending() const { return impl_->pending; }
PathStatus Agent::pathStatus() const { return impl_->hasPath ? impl_->status : PathStatus::Invalid; }
Vec3 Agent::position() const { return impl_->pos; }
Vec3 Agent::velocity() const { return impl_->vel; }
float Agent::yaw() const { return impl_->yaw; }
void Agent::setYaw(float d) {
    if (std::isfinite(d)) impl_->yaw = std::remainder(d, 360.0f);
}
bool Agent::isOnNavMesh() const { return impl_->placed; }

}  // namespace nr::nav
