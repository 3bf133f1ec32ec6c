// The navigation system and its components.
//
// [SECTION] registration
// [SECTION] system: building the scene's mesh, advancing agents
// [SECTION] NavMeshAgent
// [SECTION] OffMeshLink and Navigation
#include "engine/nav/Navigation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

namespace nr {

// =====================================================================================================
// [SECTION] registration
// =====================================================================================================

NR_REGISTER(NavMeshAgent, "Component",
    NR_FIELD(speed), NR_FIELD(angularSpeed), NR_FIELD(acceleration), NR_FIELD(stoppingDistance),
    NR_FIELD(autoBraking), NR_FIELD(radius), NR_FIELD(height), NR_FIELD(baseOffset), NR_FIELD(areaMask),
    NR_FIELD(autoTraverseOffMeshLink), NR_FIELD(updatePosition), NR_FIELD(updateRotation),
    NR_PROP("isStopped", isStopped), NR_PROP("hasPath", hasPath), NR_PROP("pathPending", pathPending),
    NR_PROP("pathStatus", pathStatusCode), NR_PROP("remainingDistance", remainingDistance),
    NR_PROP("velocity", velocity), NR_PROP("destination", destination), NR_PROP("isOnNavMesh", isOnNavMesh),
    NR_PROP("isOnOffMeshLink", isOnOffMeshLink),
    NR_OP(setDestination), NR_OP(stop), NR_OP(resume), NR_OP(setStopped), NR_OP(resetPath), NR_OP(warp),
    NR_OP(move), NR_OP(completeOffMeshLink))

NR_REGISTER(OffMeshLink, "Component",
    NR_FIELD(start), NR_FIELD(end), NR_FIELD(startPoint), NR_FIELD(endPoint), NR_FIELD(bidirectional),
    NR_FIELD(area), NR_FIELD(radius), NR_FIELD(activated))

NR_REGISTER(NavMeshSource, "Component",
    NR_FIELD(size), NR_FIELD(center), NR_FIELD(walkable), NR_FIELD(area), NR_FIELD(fromCollider))

NR_REGISTER(NavMeshDoorway, "Component",
    NR_FIELD(size), NR_FIELD(center), NR_FIELD(fromCollider), NR_FIELD(open))

NR_REGISTER(NavMeshSettings, "Component",
    NR_FIELD(agentRadius), NR_FIELD(agentHeight), NR_FIELD(agentClimb), NR_FIELD(agentSlope),
    NR_FIELD(cellSize), NR_FIELD(cellHeight), NR_FIELD(useCache))

// =====================================================================================================
// [SECTION] system: building the scene's mesh, advancing agents
// =====================================================================================================

namespace {

std::optional<std::string> gCacheDir;  // unset: the user's cache folder

// A mask field of -1 becomes 0xFFFFFFFF, the same bits as kAllAreas, because the conversion to
// unsigned wraps modulo 2^32.
uint32_t maskBits(int m) { return static_cast<uint32_t>(m); }
bool finiteVec(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Measured between box centres and compared with <, so doors 0.4 apart share a doorway and doors
// 0.5 apart get one each.
constexpr float kSameDoorway = 0.5f;  // metres between two doors' boxes that stand in one doorway
// A NaN or infinite offset counts as 0, which keeps it out of the agent's feet position and the
// object's position.
float offsetOf(const NavMeshAgent& c) { return std::isfinite(c.baseOffset) ? c.baseOffset : 0.0f; }

// Degrees about the vertical axis: a forward vector along +Z gives 0, along +X gives 90. Looking
// straight up or down leaves almost no horizontal part, and 0 is returned instead of an angle made
// of rounding noise.
float yawOf(Quat q) {
    Vec3 f = q * Vec3::forward();
    if (f.x * f.x + f.z * f.z < 1e-10f) return 0;
    return std::atan2(f.x, f.z) * kRad2Deg;
}

class NavigationSystem;
NavigationSystem* gNavigation = nullptr;  // the running engine's; one engine at a time

class NavigationSystem : public System {
public:
    NavigationSystem() { gNavigation = this; }
    ~NavigationSystem() override {
        // If a newer system has already taken the pointer, the older one's destruction must not
        // clear it.
        if (gNavigation == this) gNavigation = nullptr;
    }
    const char* name() const override { return "navigation"; }

    void sceneOpened(Scene& scene) override { build(scene); }

    void sceneClosing(Scene&) override {
        // The agents work on the mesh through a plain pointer, so they are detached before the
        // mesh is destroyed. The members stay joined; they leave through their own onDisable.
        agents_.setNavMesh(nullptr);
        mesh_.reset();
        links_.clear();
        doorways_.clear();
        wantOpen_.clear();
        isOpen_.clear();
        stats_ = {};
    }

    void advance(float dt) override {
        // Written as a negation so that a NaN step is refused along with zero and negative ones.
        if (!(dt > 0)) return;
        // The order matters: links and doors are switched first, so the agents move over this
        // frame's walkable floor. Then component changes go in, the agents are simulated, and the
        // results go back to the objects.
        syncLinks();
        syncDoorways();
        for (NavMeshAgent* c : members_) pushIn(*c);
        agents_.update(dt);
        for (NavMeshAgent* c : members_) pushOut(*c);
    }

    void join(NavMeshAgent& c) {
        // An agent that already has an id is a member, and joining twice would simulate it and
        // write it back twice.
        if (c.agentId) return;
        Object& o = c.object();
        Vec3 feet = o.position() - Vec3{0, offsetOf(c), 0};
        c.agentId = agents_.add(feet, params(c));
        if (nav::Agent* a = agents_.get(c.agentId)) a->setYaw(yawOf(o.rotation()));
        // The object's present pose is recorded as if the system had written it, so the first
        // pushIn does not take it for a move made by game code.
        c.writtenPosition = o.position();
        c.writtenYaw = yawOf(o.rotation());
        members_.push_back(&c);
    }

    void leave(NavMeshAgent& c) {
        agents_.remove(c.agentId);
        c.agentId = {};
        members_.erase(std::remove(members_.begin(), members_.end(), &c), members_.end());
    }

    void syncDoorwaysNow() { syncDoorways(); }
    nav::Agent* agent(nav::AgentId id) const { return agents_.get(id); }
    nav::NavMesh* mesh() const { return mesh_.get(); }
    NavigationStats stats() const {
        // The mesh figures are a snapshot taken by build(); the agent count is read afresh.
        NavigationStats s = stats_;
        s.agents = static_cast<int>(agents_.size());
        return s;
    }

private:
    static nav::AgentParams params(const NavMeshAgent& c) {
        nav::AgentParams p;
        p.radius = c.radius;
        p.height = c.height;
        p.speed = c.speed;
        p.angularSpeed = c.angularSpeed;
        p.acceleration = c.acceleration;
        p.stoppingDistance = c.stoppingDistance;
        p.autoBraking = c.autoBraking;
        p.autoTraverseOffMeshLink = c.autoTraverseOffMeshLink;
        p.areaMask = maskBits(c.areaMask);
        return p;
    }

    // Fields may have changed since last frame, and game code may have moved or turned the object.
    void pushIn(NavMeshAgent& c) {
        // Compares the object with what was last written to it, not with the agent. A difference
        // must come from outside, as pushOut, warp and move record what they write.
        nav::Agent* a = agents_.get(c.agentId);
        if (!a) return;
        a->params = params(c);
        Object& o = c.object();
        if (c.updatePosition) {
            Vec3 now = o.position();
            // The threshold is a squared length: 1e-8 means a tenth of a millimetre, below which a
            // difference passes for rounding.
            if ((now - c.writtenPosition).lengthSq() > 1e-8f) {
                Vec3 feet = now - Vec3{0, offsetOf(c), 0};
                // Only the horizontal part decides between the two. An object moved 1.5 m sideways
                // gives 2.25 and is pushed along the mesh; one moved 3 m gives 9, more than 4, and
                // warps. An agent off the mesh has nothing to slide along, so it warps at any
                // distance.
                Vec3 push = feet - a->position();
                // A shove slides along the mesh; a jump across the level is a warp.
                if (push.x * push.x + push.z * push.z > 4.0f || !a->isOnNavMesh()) a->warp(feet);
                else a->move(push);
            }
        }
        if (c.updateRotation) {
            // std::remainder below takes the short way round the circle: from 179.5 to -179.5
            // degrees counts as 1 degree, not 359.
            float yaw = yawOf(o.rotation());
            // Turned by a script: the agent faces that way, and nothing is written back over it.
            if (std::fabs(std::remainder(yaw - c.writtenYaw, 360.0f)) > 1e-3f) {
                a->setYaw(yaw);
                // Takes the yaw back from the agent, in the form it stores, so pushOut sees no
                // difference until the agent itself turns.
                c.writtenYaw = a->yaw();
            }
        }
    }

    void pushOut(NavMeshAgent& c) {
        nav::Agent* a = agents_.get(c.agentId);
        // While the agent is off the mesh its object is left where it is, so game code or physics
        // can go on placing it.
        if (!a || !a->isOnNavMesh()) return;
        Object& o = c.object();
        if (c.updatePosition) {
            o.setPosition(a->position() + Vec3{0, offsetOf(c), 0});
            // Read back, not copied from the sum above, so that rounding inside the transform does
            // not look like a shove in the next pushIn.
            c.writtenPosition = o.position();
        }
        // Writing on a real change of yaw alone lets a tilted object keep its tilt while the agent
        // holds its heading. Once the agent turns, the new rotation is yaw only, and pitch and
        // roll are dropped.
        if (c.updateRotation && std::fabs(std::remainder(a->yaw() - c.writtenYaw, 360.0f)) > 1e-4f) {
            o.setRotation(Quat::euler({0, a->yaw(), 0}));
            c.writtenYaw = a->yaw();
        }
    }

    void syncLinks() {
        if (!mesh_) return;
        // The component is found through its handle on each pass; a link whose component is gone
        // counts as off. The mesh is told on a change only, because each switch counts in
        // revision() and makes agents plan again.
        for (auto& l : links_) {
            auto* c = static_cast<OffMeshLink*>(static_cast<Component*>(HandleTable::lookup(l.component)));
            bool on = c && c->activated && c->isActiveAndEnabled();
            if (on != l.on) {
                mesh_->setOffMeshConnectionActive(l.id, on);
                l.on = on;
            }
        }
    }

    void syncDoorways() {
        if (!mesh_) return;
        // Each doorway starts as open and any one shut door clears it, so the order of the doors
        // does not matter. If two doors share id 2, one open and one shut, wantOpen_[1] ends as 0.
        std::fill(wantOpen_.begin(), wantOpen_.end(), char(1));
        for (auto& d : doorways_) {
            auto* c = static_cast<NavMeshDoorway*>(static_cast<Component*>(HandleTable::lookup(d.component)));
            // Shut while it stands there closed: a door shown shut (and hidden once open) needs no
            // code, an animated leaf is switched by its behaviour. A door gone is open. Doors in
            // one doorway (a locked copy and the one that opens) shut it while any of them is shut.
            const bool open = !c || c->open || !c->isActiveAndEnabled();
            if (!open) wantOpen_[d.id - 1] = 0;
        }
        // Compared with what the mesh was last told, so a door that merely stays shut does not
        // bump revision() each frame. Index i belongs to doorway id i + 1.
        for (size_t i = 0; i < wantOpen_.size(); ++i)
            if (wantOpen_[i] != isOpen_[i]) {
                mesh_->setDoorwayOpen(static_cast<uint32_t>(i + 1), wantOpen_[i] != 0);
                isOpen_[i] = wantOpen_[i];
            }
    }

    // The collider's own shape: boxes and meshes as they are, round shapes as their boxes.
    static void addCollider(nav::BuildInput& in, Object& o, const Collider& col, uint8_t area) {
        // The shape comes with the object's scale already worked in, so what remains is to place
        // it by centre and rotation. Scaling the sizes again would count the scale twice.
        phys::ShapeDef d = col.shape(o.lossyScale());
        Vec3 c = o.transformPoint(col.center);
        Quat r = o.rotation();
        switch (d.type) {
            case phys::ShapeType::Box: in.addBox(c, d.size * 0.5f, r, area); break;
            case phys::ShapeType::Sphere: in.addBox(c, {d.radius, d.radius, d.radius}, r, area); break;
            case phys::ShapeType::Capsule: {
                Vec3 h{d.radius, d.radius, d.radius};
                // The height includes both round ends, so half of it is the reach along the axis,
                // but never less than the radius. Radius 0.3 and height 2 give half sizes 0.3, 1,
                // 0.3; height 0.4 gives 0.3 all round, a sphere's box.
                float along = std::max(d.radius, d.height * 0.5f);
                (d.axis == 0 ? h.x : d.axis == 2 ? h.z : h.y) = along;
                in.addBox(c, h, r, area);
                break;
            }
            case phys::ShapeType::Mesh: {
                if (!d.mesh) break;
                // Taken before the vertices are appended: the mesh's own indices start at 0 and
                // must be moved past those already collected. With 8 vertices present, its index 0
                // becomes 8.
                auto base = static_cast<uint32_t>(in.vertices.size());
                for (Vec3 v : d.mesh->vertices) in.vertices.push_back(c + r * (v * d.meshScale));
                for (uint32_t i : d.mesh->indices) in.indices.push_back(base + i);
                // resize() gives `area` to the entries it adds and leaves earlier ones alone,
                // keeping one area per triangle.
                in.areas.resize(in.triangleCount(), area);
                break;
            }
        }
    }

    void build(Scene& scene) {
        // Drops the old mesh and state, gathers settings, links, doorways and sources in one walk
        // over the scene, then loads or builds the mesh and sends it the current state of links
        // and doors. The agents get the mesh last. Returning early leaves the system without a
        // mesh, and the sync methods then do nothing.
        agents_.setNavMesh(nullptr);
        mesh_.reset();
        links_.clear();
        doorways_.clear();
        wantOpen_.clear();
        isOpen_.clear();
        stats_ = {};

        nav::BuildInput in;
        nav::BuildSettings settings;
        bool useCache = true;
        bool sawSettings = false;
        int sources = 0;
        std::vector<OffMeshLink*> linkComponents;
        std::vector<std::pair<NavMeshDoorway*, uint32_t>> doorwayComponents;
        scene.forEachObject([&](Object& o) {
            for (auto* s : o.getAll<NavMeshSettings>()) {
                if (sawSettings) {
                    log().warn("navigation: scene \"{}\": more than one NavMeshSettings; {} is ignored", scene.name(), o.path());
                    continue;
                }
                sawSettings = true;
                settings.agentRadius = s->agentRadius;
                settings.agentHeight = s->agentHeight;
                settings.agentClimb = s->agentClimb;
                settings.agentSlope = s->agentSlope;
                settings.cellSize = s->cellSize;
                settings.cellHeight = s->cellHeight;
                useCache = s->useCache;
            }
            // Gathered whether active or not: a link has to be part of the mesh to be switched on
            // later. syncLinks() turns off those that are inactive now.
            for (auto* l : o.getAll<OffMeshLink>()) linkComponents.push_back(l);
            // Hidden doors too: a door that slams shut later is often a closed copy shown then.
            for (auto* d : o.getAll<NavMeshDoorway>()) {
                // Remains 0 if the door is left out below, since real doorway ids start at 1.
                d->doorwayId = 0;
                nav::Doorway w;
                Collider* col = nullptr;
                // The first enabled collider that is no trigger is used, and only if its shape is
                // a box; otherwise the component's own size and center describe the doorway.
                if (d->fromCollider)
                    for (auto* c : o.getAll<Collider>())
                        if (c->enabled() && !c->isTrigger) {
                            col = c;
                            break;
                        }
                phys::ShapeDef shape;
                if (col) shape = col->shape(o.lossyScale());
                if (col && shape.type == phys::ShapeType::Box) {
                    w.center = o.transformPoint(col->center);
                    w.halfExtents = shape.size * 0.5f;
                } else {
                    Vec3 sc = o.lossyScale();
                    w.center = o.transformPoint(d->center);
                    // A mirrored object has a negative scale, and half extents must not be
                    // negative: size 1 at scale -2 gives 1.
                    w.halfExtents = {std::fabs(d->size.x * sc.x) * 0.5f, std::fabs(d->size.y * sc.y) * 0.5f,
                                     std::fabs(d->size.z * sc.z) * 0.5f};
                }
                w.rotation = o.rotation();
                if (!finiteVec(w.center) || !finiteVec(w.halfExtents)) {
                    log().warn("navigation: scene \"{}\", {}: NavMeshDoorway size or center is not a number; left out",
                               scene.name(), o.path());
                    continue;
                }
                // Another door in the same doorway (a locked copy, a closed one shown later) shares it.
                bool shared = false;
                // The first doorway close enough wins, and its box is the one cut into the floor;
                // the later door adds only its open or shut state. This comes before the limit
                // check, so doors that share do not use up ids.
                for (size_t k = 0; k < in.doorways.size() && !shared; ++k)
                    if (distance(in.doorways[k].center, w.center) < kSameDoorway) {
                        doorwayComponents.push_back({d, static_cast<uint32_t>(k + 1)});
                        shared = true;
                    }
                if (shared) continue;
                if (in.doorways.size() >= static_cast<size_t>(nav::kMaxDoorways)) {
                    log().warn("navigation: scene \"{}\", {}: more than {} NavMeshDoorways; this one is left out and "
                               "agents walk through it",
                               scene.name(), o.path(), nav::kMaxDoorways);
                    continue;
                }
                in.doorways.push_back(w);
                doorwayComponents.push_back({d, static_cast<uint32_t>(in.doorways.size())});
            }
            // Ends the work for this object only, as the body is a lambda. Settings, links and
            // doorways above were taken from inactive objects too; floor and obstacles come from
            // active ones.
            if (!o.activeInHierarchy()) return;
            for (auto* src : o.getAll<NavMeshSource>()) {
                if (!src->enabled()) continue;
                int area = src->area;
                if (src->walkable && (area < 0 || area >= nav::kMaxAreas)) {
                    log().warn("navigation: scene \"{}\", {}: NavMeshSource.area {} is not 0..{}; area 0 used",
                               scene.name(), o.path(), area, nav::kMaxAreas - 1);
                    area = 0;
                }
                // The range check has to come before this cast: 256 would wrap to area 0, and 255
                // is the value of kNotWalkable. A source that is not walkable ignores its area, so
                // it gets no warning either.
                const uint8_t navArea = src->walkable ? static_cast<uint8_t>(area) : nav::kNotWalkable;
                if (!finiteVec(src->size) || !finiteVec(src->center)) {
                    log().warn("navigation: scene \"{}\", {}: NavMeshSource size or center is not a number; left out",
                               scene.name(), o.path());
                    continue;
                }
                Collider* col = nullptr;
                if (src->fromCollider)
                    for (auto* c : o.getAll<Collider>())
                        if (c->enabled() && !c->isTrigger) {
                            col = c;
                            break;
                        }
                if (col) {
                    addCollider(in, o, *col, navArea);
                } else {
                    // Without a usable collider the source is a box of its own size, scaled by the
                    // object; fabs keeps the half sizes positive when the object is mirrored.
                    Vec3 s = o.lossyScale();
                    Vec3 half{std::fabs(src->size.x * s.x) * 0.5f, std::fabs(src->size.y * s.y) * 0.5f,
                              std::fabs(src->size.z * s.z) * 0.5f};
                    in.addBox(o.transformPoint(src->center), half, o.rotation(), navArea);
                }
                ++sources;
            }
        });
        if (sources == 0) {
            // A menu or a loading scene: nothing walks. Agents there are a level designer's slip.
            if (!members_.empty())
                log().warn("navigation: scene \"{}\" has {} navigation agent{} but no NavMeshSource; they will stand",
                           scene.name(), members_.size(), members_.size() == 1 ? "" : "s");
            return;
        }

        for (size_t i = 0; i < linkComponents.size(); ++i) {
            OffMeshLink* l = linkComponents[i];
            nav::OffMeshConnection c;
            c.start = l->startPosition();
            c.end = l->endPosition();
            if (!finiteVec(c.start) || !finiteVec(c.end)) {
                log().warn("navigation: scene \"{}\", {}: OffMeshLink ends are not numbers; the link is left out",
                           scene.name(), l->object().path());
                c.start = c.end = Vec3{};  // kept (so ids stay in step) but joins nothing walkable
                c.radius = 0.01f;
                in.offMeshConnections.push_back(c);
                l->linkId = static_cast<uint32_t>(i + 1);
                continue;
            }
            // The test is negated as a whole so that NaN is caught too. The link is kept with the
            // default radius instead of being dropped.
            if (!(std::isfinite(l->radius) && l->radius > 0 && l->radius <= 10)) {
                log().warn("navigation: scene \"{}\", {}: OffMeshLink.radius {} is not in (0, 10]; 0.5 used",
                           scene.name(), l->object().path(), l->radius);
            }
            c.radius = std::isfinite(l->radius) && l->radius > 0 && l->radius <= 10 ? l->radius : 0.5f;
            c.bidirectional = l->bidirectional;
            // An area out of range falls back to 0, since an area index must stay within the 16
            // that a mask can name.
            c.area = l->area >= 0 && l->area < nav::kMaxAreas ? l->area : 0;
            c.userId = static_cast<uint32_t>(i + 1);
            l->linkId = c.userId;
            in.offMeshConnections.push_back(c);
        }

        // An empty folder tells loadOrBuild() to build without reading or writing a file.
        std::string dir = useCache ? Navigation::cacheDirectory() : std::string();
        auto t0 = std::chrono::steady_clock::now();
        nav::CacheResult r;
        std::string err;
        mesh_ = nav::loadOrBuild(in, settings, dir, &r, &err);
        // Rounded to one decimal for the log: 12.345 ms becomes 123.45, then 123, then 12.3.
        float ms = std::round(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count() * 10) / 10;
        // The agents were detached at the start and stats_ was cleared, so the scene runs on
        // without navigation.
        if (!mesh_) {
            log().error("navigation: scene \"{}\": no navigation mesh: {}", scene.name(), err);
            return;
        }
        for (size_t i = 0; i < linkComponents.size(); ++i)
            links_.push_back({linkComponents[i]->handle(), static_cast<uint32_t>(i + 1), true});
        // The entries above start as on, the way the mesh is built, so this pass switches off just
        // the links that are inactive from the start.
        syncLinks();
        wantOpen_.assign(in.doorways.size(), char(1));
        // Both lists start at 1 to match a freshly built mesh; the syncDoorways() call below then
        // sends just the doors that stand shut.
        isOpen_.assign(in.doorways.size(), char(1));  // built open
        for (auto [d, id] : doorwayComponents) {
            d->doorwayId = id;
            doorways_.push_back({d->handle(), id});
            // With no polygons of its own a doorway has nothing to take out of the queries, so
            // shutting it would not stop an agent. That is worth telling the level designer.
            if (mesh_->doorwayPolygonCount(id) == 0)
                log().warn("navigation: scene \"{}\", {}: NavMeshDoorway stands on no walkable floor; it closes nothing "
                           "(is it in the doorway, at floor height?)",
                           scene.name(), d->object().path());
        }
        syncDoorways();
        stats_.hasMesh = true;
        stats_.fromCache = r.fromCache;
        stats_.polygons = mesh_->polygonCount();
        stats_.links = mesh_->offMeshConnectionCount();
        stats_.buildMilliseconds = ms;
        stats_.cacheFile = r.file;
        if (r.fromCache)
            log().info("navigation: scene \"{}\": mesh loaded from cache ({} polygons, {} ms)", scene.name(), stats_.polygons, ms);
        else
            log().info("navigation: scene \"{}\": mesh built ({} polygons, {} ms){}{}", scene.name(), stats_.polygons, ms,
                       r.note.empty() || !useCache ? "" : "; cache: ", useCache ? r.note : std::string());
        // Handed over after links and doors are set, so the agents do not plan through a door that
        // is shut from the start.
        agents_.setNavMesh(mesh_.get());
        // Agents that joined before the mesh existed get their objects moved to their place on it
        // now, without waiting for the first advance(). Those off the mesh are skipped by pushOut.
        for (NavMeshAgent* c : members_) pushOut(*c);
    }

    struct LinkState {
        // A handle, not a pointer: the component may be destroyed while the scene runs, and the
        // sync has to notice that.
        Handle component;
        uint32_t id;
        // The state last sent to the mesh, not the one the component asks for.
        bool on;
    };
    // Several entries may carry the same id, one for each door standing in that doorway.
    struct DoorwayState {
        Handle component;
        uint32_t id;
    };
    // Declared before agents_ on purpose to keep: members are destroyed in reverse order, so the
    // agents go while the mesh they point to still exists.
    std::unique_ptr<nav::NavMesh> mesh_;
    nav::AgentSet agents_;
    // Plain pointers owned by their objects. A component must leave() before it dies, or advance()
    // would follow a dangling pointer.
    std::vector<NavMeshAgent*> members_;
    std::vector<LinkState> links_;
    std::vector<DoorwayState> doorways_;
    std::vector<char> wantOpen_, isOpen_;  // per mesh doorway
    NavigationStats stats_;
};

// Agents ask for it on every query; a look-up through the engine's system list would cost more
// than the answer.
NavigationSystem* navSystem() { return gNavigation; }

}  // namespace

NR_SYSTEM(NavigationSystem)

// =====================================================================================================
// [SECTION] NavMeshAgent
// =====================================================================================================

void NavMeshAgent::onEnable() {
    // Without a running system the id stays empty, and the methods below give their fallback
    // answers.
    if (auto* s = navSystem()) s->join(*this);
}

void NavMeshAgent::onDisable() {
    if (auto* s = navSystem()) s->leave(*this);
    // Cleared here as well, because leave() is not called when the system has already gone.
    agentId = {};
}

nav::Agent* NavMeshAgent::agent() const {
    auto* s = navSystem();
    // Null when there is no system, when the component is not joined, or when the set does not
    // know the id. The methods below lean on this one check.
    return s && agentId ? s->agent(agentId) : nullptr;
}

bool NavMeshAgent::setDestination(Vec3 target) {
    nav::Agent* a = agent();
    if (!a) return false;
    // pushIn copies the fields once per advance(), so a mask or size changed just before this call
    // would come too late for the new path. The remaining parameters can wait for the next frame.
    a->params.areaMask = maskBits(areaMask);
    a->params.radius = radius;
    a->params.height = height;
    return a->setDestination(target);
}

void NavMeshAgent::stop() { setStopped(true); }
void NavMeshAgent::resume() { setStopped(false); }
void NavMeshAgent::setStopped(bool s) {
    if (nav::Agent* a = agent()) a->setStopped(s);
}
void NavMeshAgent::resetPath() {
    if (nav::Agent* a = agent()) a->resetPath();
}

bool NavMeshAgent::warp(Vec3 p) {
    nav::Agent* a = agent();
    if (!a) return false;
    // The agent may land at a slightly different point than p, so the object takes the agent's
    // position. A failed warp leaves the object where it was.
    bool ok = a->warp(p);
    if (ok && updatePosition) {
        object().setPosition(a->position() + Vec3{0, offsetOf(*this), 0});
        // Recorded so that the next pushIn does not mistake this move for one by game code and
        // push the agent a second time.
        writtenPosition = object().position();
    }
    return ok;
}

void NavMeshAgent::move(Vec3 offset) {
    nav::Agent* a = agent();
    if (!a) return;
    a->move(offset);
    // An agent off the mesh has no position worth showing, so its object stays put.
    if (updatePosition && a->isOnNavMesh()) {
        object().setPosition(a->position() + Vec3{0, offsetOf(*this), 0});
        writtenPosition = object().position();
    }
}

void NavMeshAgent::completeOffMeshLink() {
    if (nav::Agent* a = agent()) a->completeOffMeshLink();
}

bool NavMeshAgent::isStopped() const {
    nav::Agent* a = agent();
    return a && a->isStopped();
}
bool NavMeshAgent::hasPath() const {
    nav::Agent* a = agent();
    return a && a->hasPath();
}
bool NavMeshAgent::pathPending() const {
    nav::Agent* a = agent();
    return a && a->pathPending();
}
NavPathStatus NavMeshAgent::pathStatus() const {
    nav::Agent* a = agent();
    return a ? a->pathStatus() : NavPathStatus::Invalid;
}
float NavMeshAgent::remainingDistance() const {
    nav::Agent* a = agent();
    // Without an agent this is 0, just as on arrival, so a caller testing for arrival should look
    // at hasPath() or pathStatus() too.
    return a ? a->remainingDistance() : 0.0f;
}
Vec3 NavMeshAgent::velocity() const {
    nav::Agent* a = agent();
    return a ? a->velocity() : Vec3{};
}
Vec3 NavMeshAgent::destination() const {
    nav::Agent* a = agent();
    // Without an agent the object's own position is returned, which reads as having nowhere to go.
    return a ? a->destination() + Vec3{0, 0, 0} : object().position();
}
bool NavMeshAgent::isOnNavMesh() const {
    nav::Agent* a = agent();
    return a && a->isOnNavMesh();
}
bool NavMeshAgent::isOnOffMeshLink() const {
    nav::Agent* a = agent();
    return a && a->isOnOffMeshLink();
}
nav::OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
    nav::Agent* a = agent();
    return a ? a->currentOffMeshLink() : nav::OffMeshLinkData{};
}
std::vector<Vec3> NavMeshAgent::pathCorners() const {
    nav::Agent* a = agent();
    return a ? a->pathCorners() : std::vector<Vec3>{};
}
NavPathStatus NavMeshAgent::calculatePath(Vec3 target, NavMeshPath* path) const {
    nav::Agent* a = agent();
    auto* s = navSystem();
    // Emptied before the checks, so a refused query does not leave the corners of an earlier one
    // in the caller's path.
    if (path) *path = {};
    if (!a || !s || !s->mesh() || !a->isOnNavMesh()) return NavPathStatus::Invalid;
    // Starts at the agent's feet on the mesh and uses the component's current mask. The agent's
    // own path and destination stay as they are.
    return s->mesh()->calculatePath(a->position(), target, maskBits(areaMask), path);
}

// =====================================================================================================
// [SECTION] OffMeshLink and Navigation
// =====================================================================================================

Vec3 OffMeshLink::startPosition() const {
    // A referenced object wins over the local point. build() reads the ends once, so moving that
    // object later does not move the link in the mesh.
    if (Object* o = start.get()) return o->position();
    return object().transformPoint(startPoint);
}

Vec3 OffMeshLink::endPosition() const {
    if (Object* o = end.get()) return o->position();
    return object().transformPoint(endPoint);
}

NavPathStatus Navigation::calculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath* path) {
    auto* s = navSystem();
    if (path) *path = {};
    if (!s || !s->mesh()) return NavPathStatus::Invalid;
    return s->mesh()->calculatePath(from, to, maskBits(areaMask), path);
}

bool Navigation::samplePosition(Vec3 p, Vec3* hit, float maxDistance, int areaMask) {
    auto* s = navSystem();
    // Zero must be refused here because nearestPoint() takes zero extents to mean its default box;
    // the negated test stops NaN as well.
    if (!s || !s->mesh() || !(maxDistance > 0)) return false;
    // The distance is the half size of a cube, not a radius, so a hit near a corner can be farther
    // away than maxDistance: with 2, up to about 3.46.
    return s->mesh()->nearestPoint(p, hit, maskBits(areaMask), {maxDistance, maxDistance, maxDistance});
}

void Navigation::setAreaCost(int area, float cost) {
    // The cost belongs to the current mesh and is lost with it, so it has to be set again after a
    // scene is opened. Without a mesh the call does nothing.
    if (auto* s = navSystem(); s && s->mesh()) s->mesh()->setAreaCost(area, cost);
}

void Navigation::setDoorwayOpen(Object* door, bool open) {
    if (!door) return;
    // Sets the field on the door and, through the recursion, on its children, as the component may
    // sit on a leaf below the object passed in. A disabled doorway counts as open whatever its
    // field says.
    for (auto* d : door->getAll<NavMeshDoorway>()) d->open = open;
    for (Object* child : door->children()) setDoorwayOpen(child, open);
    // Applied at once and not at the next advance(), so a path asked for right after this call
    // already respects the door.
    if (auto* s = navSystem()) s->syncDoorwaysNow();
}

// Read when a scene's mesh is built, so a change takes effect with the next scene opened; the
// current mesh is not touched.
void Navigation::setCacheDirectory(std::string dir) { gCacheDir = std::move(dir); }

std::string Navigation::cacheDirectory() { return gCacheDir ? *gCacheDir : nav::defaultCacheDir(); }

NavigationStats Navigation::stats() {
    auto* s = navSystem();
    return s ? s->stats() : NavigationStats{};
}

}  // namespace nr
