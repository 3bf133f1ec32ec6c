// Physics world over Bullet.
//
// Index
//   [CONVERT]   our math <-> Bullet's
//   [SHAPES]    building Bullet shapes from definitions
//   [IMPL]      body and joint slots, the pair filter
//   [BODIES]    create / destroy / properties
//   [FORCES]
//   [JOINTS]
//   [STEP]      stepping and the trigger / collision reports
//   [QUERIES]   ray casts, line casts, sphere overlaps (analytic for primitives, Bullet for meshes)
//
// Every body stays in the Bullet world for its whole life, even when disabled: a disabled collider on a
// moving body still falls (a prop whose collider is switched off drops through the floor). What
// "disabled" removes is its pairs and its visibility to queries, both decided by our filter. A parked
// body (a hidden object's) leaves Bullet's lists but keeps its place in the broadphase.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace nr::phys {

namespace {

// ============================================================================================
// [CONVERT]

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline Quat fromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

constexpr float kMinExtent = 1e-4f;
// Rays "without length limit" are cut here; no level is anywhere near this size.
constexpr float kMaxRayDistance = 1.0e5f;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

// ============================================================================================
// [SHAPES]

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<int> meshIndices;  // validated copy; Bullet reads it in place
    std::shared_ptr<const TriMesh> mesh;
};

// A mesh whose triangles all point inside its vertex list; bad triangles are dropped so that bad
// asset data yields a smaller collider instead of a read out of bounds.
std::vector<int> validTriangles(const TriMesh& m) {
    std::vector<int> out;
    const size_t n = m.vertices.size();
    out.reserve(m.indices.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        if (!finite(m.vertices[a]) || !finite(m.vertices[b]) || !finite(m.vertices[c])) continue;
        out.push_back(int(a)); out.push_back(int(b)); out.push_back(int(c));
    }
    return out;
}

BuiltShape buildShape(const ShapeDef& def, bool dynamic) {
    BuiltShape out;
    switch (def.type) {
    case ShapeType::Box: {
        Vec3 h{std::max(std::fabs(def.size.x) * 0.5f, kMinExtent), std::max(std::fabs(def.size.y) * 0.5f, kMinExtent),
               std::max(std::fabs(def.size.z) * 0.5f, kMinExtent)};
        auto* box = new btBoxShape(bt(h));
        // Bullet's box keeps its outer size when the margin changes; small boxes need a small margin.
        box->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
        out.shape.reset(box);
        break;
    }
    case ShapeType::Sphere:
        out.shape = std::make_unique<btSphereShape>(std::max(std::fabs(def.radius), kMinExtent));
        break;
    case ShapeType::Capsule: {
        float r = std::max(std::fabs(def.radius), kMinExtent);
        float cyl = std::max(0.0f, std::fabs(def.height) - 2 * r);
        if (def.axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (def.axis == 2) out.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        else out.shape = std::make_unique<btCapsuleShape>(r, cyl);
        break;
    }
    case ShapeType::Mesh: {
        out.mesh = def.mesh;
        if (def.mesh) out.meshIndices = validTriangles(*def.mesh);
        if (out.meshIndices.empty()) {
            // Nothing usable: a speck, so the body still exists and reports nothing.
            out.shape = std::make_unique<btSphereShape>(kMinExtent);
            break;
        }
        const btVector3 scale = bt(def.meshScale);
        if (def.convex || dynamic) {
            auto* hull = new btConvexHullShape();
            for (size_t i = 0; i < out.meshIndices.size(); ++i) hull->addPoint(bt(def.mesh->vertices[size_t(out.meshIndices[i])]), false);
            hull->recalcLocalAabb();
            hull->setLocalScaling(scale);
            out.shape.reset(hull);
        } else {
            out.meshData = std::make_unique<btTriangleIndexVertexArray>(
                int(out.meshIndices.size() / 3), out.meshIndices.data(), int(3 * sizeof(int)),
                int(def.mesh->vertices.size()), const_cast<btScalar*>(&def.mesh->vertices[0].x), int(sizeof(Vec3)));
            auto* tri = new btBvhTriangleMeshShape(out.meshData.get(), true);
            tri->setLocalScaling(scale);
            out.shape.reset(tri);
        }
        break;
    }
    }
    return out;
}

// A box or a sphere that only changes its size is resized in place (a spider gets its size when it
// is let out): no new shape. Anything else is built anew.
bool resizeInPlace(BuiltShape& built, const ShapeDef& from, const ShapeDef& to) {
    if (from.type != to.type || !built.shape) return false;
    if (to.type == ShapeType::Sphere) {
        static_cast<btSphereShape*>(built.shape.get())->setUnscaledRadius(std::max(std::fabs(to.radius), kMinExtent));
        return true;
    }
    if (to.type == ShapeType::Box) {
        Vec3 h{std::max(std::fabs(to.size.x) * 0.5f, kMinExtent), std::max(std::fabs(to.size.y) * 0.5f, kMinExtent),
               std::max(std::fabs(to.size.z) * 0.5f, kMinExtent)};
        auto* box = static_cast<btBoxShape*>(built.shape.get());
        // As buildShape makes it: the outer size h, the margin inside it.
        const float margin = std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f);
        box->setImplicitShapeDimensions(bt(h) - btVector3(box->getMargin(), box->getMargin(), box->getMargin()));
        box->setMargin(margin);
        return true;
    }
    return false;
}

// ---- analytic shape tests in the shape's local frame

// Slab test. Origins inside give no hit.
bool rayBox(Vec3 o, Vec3 d, Vec3 h, float maxT, float& tOut, Vec3& nOut) {
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int axisMin = -1;
    float signMin = 0;
    const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z}, ha[3] = {h.x, h.y, h.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(da[i]) < 1e-12f) {
            if (oa[i] < -ha[i] || oa[i] > ha[i]) return false;
            continue;
        }
        float inv = 1.0f / da[i];
        float t1 = (-ha[i] - oa[i]) * inv, t2 = (ha[i] - oa[i]) * inv;
        float s = -1;
        if (t1 > t2) { std::swap(t1, t2); s = 1; }
        if (t1 > tmin) { tmin = t1; axisMin = i; signMin = s; }
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    if (axisMin < 0 || tmin < 0 || tmin > maxT) return false;
    tOut = tmin;
    nOut = {axisMin == 0 ? signMin : 0, axisMin == 1 ? signMin : 0, axisMin == 2 ? signMin : 0};
    return true;
}

bool raySphere(Vec3 o, Vec3 d, Vec3 c, float r, float maxT, float& tOut) {
    Vec3 oc = o - c;
    float cc = dot(oc, oc) - r * r;
    if (cc <= 0) return false;  // starts inside
    float b = dot(oc, d);
    if (b > 0) return false;
    float h = b * b - cc;
    if (h < 0) return false;
    float t = -b - std::sqrt(h);
    if (t < 0 || t > maxT) return false;
    tOut = t;
    return true;
}

Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float den = dot(ab, ab);
    float t = den > 0 ? clamp01(dot(p - a, ab) / den) : 0.0f;
    return a + ab * t;
}

bool rayCapsule(Vec3 o, Vec3 d, Vec3 pa, Vec3 pb, float r, float maxT, float& tOut, Vec3& nOut) {
    if ((o - closestOnSegment(o, pa, pb)).lengthSq() <= r * r) return false;  // starts inside
    Vec3 ba = pb - pa, oa = o - pa;
    float baba = dot(ba, ba), bard = dot(ba, d), baoa = dot(ba, oa), rdoa = dot(d, oa), oaoa = dot(oa, oa);
    float a = baba - bard * bard;
    float best = std::numeric_limits<float>::infinity();
    if (a > 1e-8f) {
        float b = baba * rdoa - baoa * bard;
        float c = baba * oaoa - baoa * baoa - r * r * baba;
        float h = b * b - a * c;
        if (h < 0) return false;
        float t = (-b - std::sqrt(h)) / a;
        float y = baoa + t * bard;
        if (y > 0 && y < baba && t >= 0) best = t;
    }
    if (!std::isfinite(best)) {
        float t;
        if (raySphere(o, d, pa, r, maxT, t)) best = t;
        if (raySphere(o, d, pb, r, maxT, t) && t < best) best = t;
    }
    if (!std::isfinite(best) || best > maxT) return false;
    tOut = best;
    Vec3 p = o + d * best;
    nOut = (p - closestOnSegment(p, pa, pb)).normalized();
    return true;
}

void capsuleSegment(const btCollisionShape* s, Vec3& a, Vec3& b) {
    auto* cap = static_cast<const btCapsuleShape*>(s);
    float half = float(cap->getHalfHeight());
    Vec3 axis{cap->getUpAxis() == 0 ? 1.f : 0.f, cap->getUpAxis() == 1 ? 1.f : 0.f, cap->getUpAxis() == 2 ? 1.f : 0.f};
    a = axis * -half;
    b = axis * half;
}

}  // namespace

CollisionEvent CollisionEvent::flipped() const {
    CollisionEvent e = *this;
    std::swap(e.self, e.other);
    std::swap(e.selfUser, e.otherUser);
    e.relativeVelocity = -relativeVelocity;
    for (int i = 0; i < contactCount; ++i) e.contacts[size_t(i)].normal = -contacts[size_t(i)].normal;
    return e;
}

// ============================================================================================
// [IMPL]

// Bullet's world walks every collision object in a few passes of each step. Two of them have
// nothing to do for static bodies, whose boxes change only when we move them (setPose updates the
// box itself) and which have no kinematic state: those passes walk the moving bodies only, so a
// level's walls cost the step less.
// Bullet numbers the bodies of a step's islands by walking every collision object of the world
// twice a step, statics too (about 1.6 ns each): these two passes walk the moving bodies only.
// They number the dynamic bodies in the world's own order, as Bullet does, so islands and solver
// order are unchanged. A static body keeps island tag -1 from the moment it is made static
// (Impl::rebuild), which is all Bullet's passes would have written to it.
class MovingIslands : public btSimulationIslandManager {
public:
    explicit MovingIslands(btAlignedObjectArray<btRigidBody*>& moving) : moving_(moving) { order_.reserve(256); }

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        order_.clear();
        for (int i = 0; i < moving_.size(); ++i) {
            btRigidBody* b = moving_[i];
            b->setCompanionId(-1);
            b->setHitFraction(1);
            if (!b->isStaticOrKinematicObject()) order_.push_back(b);
        }
        std::sort(order_.begin(), order_.end(),
                  [](const btRigidBody* x, const btRigidBody* y) { return x->getWorldArrayIndex() < y->getWorldArrayIndex(); });
        for (size_t i = 0; i < order_.size(); ++i) order_[i]->setIslandTag(int(i));
        initUnionFind(int(order_.size()));
        findUnions(dispatcher, world);
    }

    // The union-find keeps its capacity when a step has fewer moving bodies, so sizing it once
    // for every body the scene holds spares the steps that reach a new peak.
    void reserve(int bodies) {
        if (size_t(bodies) > order_.capacity()) order_.reserve(size_t(bodies));
        if (getUnionFind().getNumElements() < bodies) getUnionFind().allocate(bodies);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        btUnionFind& uf = getUnionFind();
        for (size_t i = 0; i < order_.size(); ++i) {
            btRigidBody* b = order_[i];
            b->setIslandTag(uf.find(int(i)));
            uf.getElement(int(i)).m_sz = b->getWorldArrayIndex();  // where buildIslands finds it
            b->setCompanionId(-1);
        }
        for (int i = 0; i < moving_.size(); ++i)
            if (btRigidBody* b = moving_[i]; b->isStaticOrKinematicObject()) {
                b->setIslandTag(-1);
                b->setCompanionId(-2);
            }
    }

private:
    btAlignedObjectArray<btRigidBody*>& moving_;
    std::vector<btRigidBody*> order_;
};

class StepWorld : public btDiscreteDynamicsWorld {
public:
    StepWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), islands_(m_nonStaticRigidBodies) {
        islands_.setSplitIslands(m_islandManager->getSplitIslands());
        if (m_ownsIslandManager) {
            m_islandManager->~btSimulationIslandManager();
            btAlignedFree(m_islandManager);
        }
        m_islandManager = &islands_;
        m_ownsIslandManager = false;
    }
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (btRigidBody* b = m_nonStaticRigidBodies[i]; b->isActive()) updateSingleAabb(b);
    }
    void reserveIslands(int bodies) { islands_.reserve(bodies); }
    // The world's lists of bodies: a spider nest's bodies are made and parked one at a time, so
    // the lists would first grow as they come out.
    void reserveBodies(int bodies) {
        m_collisionObjects.reserve(bodies);
        m_nonStaticRigidBodies.reserve(bodies);
    }

    // Out of the world's lists with its broadphase proxy kept (Bullet's removal would free the
    // proxy and its tree leaf, and adding it back allocate new ones).
    void leave(btRigidBody* rb) {
        btBroadphaseProxy* proxy = rb->getBroadphaseHandle();
        rb->setBroadphaseHandle(nullptr);
        removeRigidBody(rb);
        rb->setBroadphaseHandle(proxy);
    }
    // Back into the lists as addRigidBody puts a body there; the caller moves the kept proxy.
    void rejoin(btRigidBody* rb) {
        if (!rb->isStaticObject()) m_nonStaticRigidBodies.push_back(rb);
        else rb->setActivationState(ISLAND_SLEEPING);
        rb->setWorldArrayIndex(m_collisionObjects.size());
        m_collisionObjects.push_back(rb);
    }
    void saveKinematicState(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject()) b->saveKinematicState(dt);
        }
    }

private:
    MovingIslands islands_;
};

// The solver empties its pools every step but keeps their capacity; they still grow each time a
// step meets more bodies or contacts than any before it. Sizing them at scene open from the
// scene's body count takes those growths out of play.
class PooledSolver : public btSequentialImpulseConstraintSolver {
public:
    void reserve(int bodies) {
        const int contacts = bodies * 4;
        if (m_tmpSolverBodyPool.capacity() < bodies * 2 + 2) m_tmpSolverBodyPool.reserve(bodies * 2 + 2);
        for (auto* pool : {&m_tmpSolverContactConstraintPool, &m_tmpSolverContactFrictionConstraintPool})
            if (pool->capacity() < contacts) pool->reserve(contacts);
        for (auto* order : {&m_orderTmpConstraintPool, &m_orderFrictionConstraintPool})
            if (order->capacity() < contacts) order->reserve(contacts);
    }
};

// Bullet's broadphase keeps two trees: a proxy left unmoved for two steps goes over to the second
// ("fixed") one, and back the moment it moves again, each trip freeing tree nodes and allocating
// new ones. A character that stops and walks on, the player standing then walking, a body shown
// again all made that trip in the middle of play. So no proxy migrates by itself: Bullet files a
// proxy under the stage of its last move and, as a step finds pairs, takes over those filed under
// the next stage; with the stage held at 0 between steps that list is always empty.
// Instead a proxy's tree is decided by what its body is: static colliders (not kinematic) live in
// the fixed tree from the moment they are made, everything else in the moving one. Bullet
// rebalances the moving tree a little every step, at a cost that grows with its depth; with the
// level's walls out of it, that cost no longer grows with the level. A static collider that is
// moved stays in the fixed tree (its leaf is reused) and seeks its new pairs at once; only a change
// of kind carries a proxy from one tree to the other. Every move is tested against both trees, and
// so is every query.
struct OneTreeBroadphase : btDbvtBroadphase {
    OneTreeBroadphase() {
        // The pair search's stacks, sized once (Bullet sizes them on first use).
        for (btDbvt& set : m_sets) set.m_stkStack.reserve(btDbvt::DOUBLE_STACKSIZE);
    }

    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
        m_stageCurrent = 0;
    }

    btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int, void* user, int group, int mask,
                                   btDispatcher*) override {
        auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(lo, hi, user, group, mask);
        proxy->m_uniqueId = ++m_gid;
        const bool fixed = fixedBody(proxy);
        proxy->stage = fixed ? STAGECOUNT : m_stageCurrent;
        proxy->leaf = m_sets[fixed ? 1 : 0].insert(btDbvtVolume::FromMM(lo, hi), proxy);
        append(proxy, m_stageRoots[proxy->stage]);
        if (fixed) m_fixedleft = m_sets[1].m_leaves;
        seekPairs(proxy);
        return proxy;
    }

    void setAabb(btBroadphaseProxy* absproxy, const btVector3& lo, const btVector3& hi, btDispatcher* dispatcher) override {
        auto* proxy = static_cast<btDbvtProxy*>(absproxy);
        if (proxy->stage != STAGECOUNT) return btDbvtBroadphase::setAabb(absproxy, lo, hi, dispatcher);
        if (proxy->m_aabbMin == lo && proxy->m_aabbMax == hi) return;
        place(proxy, lo, hi);
    }

    // A kept proxy put back with its body's box (the body may have changed its kind meanwhile):
    // into the tree its body belongs in, its pairs sought even where its old box covered the new.
    void rejoin(btBroadphaseProxy* absproxy, const btVector3& lo, const btVector3& hi) {
        place(static_cast<btDbvtProxy*>(absproxy), lo, hi);
    }

private:
    static bool fixedBody(const btDbvtProxy* proxy) {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int flags = o ? o->getCollisionFlags() : 0;
        return (flags & btCollisionObject::CF_STATIC_OBJECT) && !(flags & btCollisionObject::CF_KINEMATIC_OBJECT);
    }

    // Bullet's stage lists are doubly linked through links[0] (previous) and links[1] (next).
    static void append(btDbvtProxy* item, btDbvtProxy*& list) {
        item->links[0] = nullptr;
        item->links[1] = list;
        if (list) list->links[0] = item;
        list = item;
    }
    static void unlink(btDbvtProxy* item, btDbvtProxy*& list) {
        if (item->links[0]) item->links[0]->links[1] = item->links[1];
        else list = item->links[1];
        if (item->links[1]) item->links[1]->links[0] = item->links[0];
    }

    // Moves the proxy's leaf to the new box in the tree its body belongs in (in place when it is
    // already there; across, one node freed and one taken, when its kind changed).
    void place(btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi) {
        btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        const bool fixed = fixedBody(proxy);
        const bool wasFixed = proxy->stage == STAGECOUNT;
        if (fixed == wasFixed) {
            m_sets[fixed ? 1 : 0].update(proxy->leaf, box);  // reinserted from the root: no rebalance owed
        } else {
            m_sets[wasFixed ? 1 : 0].remove(proxy->leaf);
            proxy->leaf = m_sets[fixed ? 1 : 0].insert(box, proxy);
            if (fixed) m_fixedleft = m_sets[1].m_leaves;  // as after Bullet's own moves into it
        }
        unlink(proxy, m_stageRoots[proxy->stage]);
        proxy->stage = fixed ? STAGECOUNT : m_stageCurrent;
        append(proxy, m_stageRoots[proxy->stage]);
        proxy->m_aabbMin = lo;
        proxy->m_aabbMax = hi;
        m_needcleanup = true;  // pairs it has left end in the step's clean-up, as for any move
        seekPairs(proxy);
    }

    // Adds every pair the proxy's leaf now overlaps, in both trees, as Bullet does after a move.
    struct PairAdder : btDbvt::ICollide {
        OneTreeBroadphase* bp = nullptr;
        void Process(const btDbvtNode* a, const btDbvtNode* b) override {
            if (a == b) return;
            auto* pa = static_cast<btDbvtProxy*>(a->data);
            auto* pb = static_cast<btDbvtProxy*>(b->data);
            if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
            bp->m_paircache->addOverlappingPair(pa, pb);
            ++bp->m_newpairs;
        }
    };
    void seekPairs(btDbvtProxy* proxy) {
        PairAdder adder;
        adder.bp = this;
        m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, adder);
        m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, adder);
    }
};

// The dispatcher's list of contact manifolds grows whenever more pairs touch than ever before.
struct PooledDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    void reserve(int manifolds) { m_manifoldsPtr.reserve(manifolds); }
};

struct Body {
    uint32_t generation = 1;
    bool alive = false;
    std::unique_ptr<btRigidBody> rb;
    BuiltShape shape;
    ShapeDef shapeDef;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    bool enabled = true;
    bool parked = false;  // out of Bullet's world, kept for its object's return
    int layer = 0;
    float mass = 1;
    bool useGravity = true;
    float maxAngularVelocity = 7;
    uint32_t constraints = 0;
    void* user = nullptr;
    Vec3 preStepVelocity;
    std::vector<uint32_t> ignores;  // slots this body never pairs with
    std::vector<uint32_t> joints;   // joint slots that use this body
};

struct Joint {
    uint32_t generation = 1;
    bool alive = false;
    std::unique_ptr<btTypedConstraint> c;
    uint32_t a = 0, b = 0;  // body slots; b == UINT32_MAX for the world
};

struct PhysicsWorld::Impl {
    // Bullet's world
    btDefaultCollisionConfiguration config;
    PooledDispatcher dispatcher{&config};
    OneTreeBroadphase broadphase;
    PooledSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};

    struct Filter : btOverlapFilterCallback {
        Impl* w = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
            return w->pairAllowed(uint32_t(o0->getUserIndex()), uint32_t(o1->getUserIndex()));
        }
    } filter;

    std::vector<Body> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<Joint> joints;
    std::vector<uint32_t> freeJoints;
    std::vector<uint32_t> dynamics;  // slots of dynamic bodies, for the per-step passes
    std::array<uint32_t, kLayerCount> layerMatrix;
    int liveBodies = 0;
    // The slots of each layer's bodies: a query whose mask names only a few bodies (the player's
    // own layer, the walls) tests those directly instead of every box the broadphase overlaps.
    std::array<std::vector<uint32_t>, kLayerCount> layerSlots;
    // A parked body keeps its place in its layer's list and in the moving list as room, so that
    // showing it again never grows them: a body made (or moved to a layer) while others are parked
    // makes room for them too.
    std::array<uint32_t, kLayerCount> parkedInLayer{};
    uint32_t parkedCount = 0;
    void keepRoom(int layer, size_t joining) {
        auto grow = [](std::vector<uint32_t>& v, size_t need) {
            if (v.capacity() < need) v.reserve(std::max(need, 2 * v.capacity()));
        };
        auto& l = layerSlots[size_t(layer)];
        grow(l, l.size() + joining + parkedInLayer[size_t(layer)]);
        grow(dynamics, dynamics.size() + joining + parkedCount);
    }
    static constexpr size_t kFewBodies = 16;
    bool fewOn(uint32_t mask) const {
        size_t n = 0;
        for (int l = 0; l < kLayerCount; ++l)
            if ((mask >> l) & 1u) {
                n += layerSlots[size_t(l)].size();
                if (n > kFewBodies) return false;
            }
        return true;
    }
    template <class Cb> void visitLayers(uint32_t mask, Cb& cb) const {
        for (int l = 0; l < kLayerCount; ++l)
            if ((mask >> l) & 1u)
                for (uint32_t slot : layerSlots[size_t(l)])
                    if (const btBroadphaseProxy* p = bodies[slot].rb ? bodies[slot].rb->getBroadphaseHandle() : nullptr)
                        if (!cb.process(p)) return;
    }
    void unlistLayer(uint32_t slot, int layer) {
        auto& v = layerSlots[size_t(layer)];
        v.erase(std::remove(v.begin(), v.end(), slot), v.end());
    }
    // The pairs a body ignores end with it (destroyed or hidden), on both sides; its list keeps its room.
    void dropIgnores(uint32_t slot) {
        for (uint32_t other : bodies[slot].ignores) {
            auto& v = bodies[other].ignores;
            v.erase(std::remove(v.begin(), v.end(), slot), v.end());
        }
        bodies[slot].ignores.clear();
    }
    int insertsSinceOptimize = 0;

    // Bodies created one by one leave the broadphase tree lopsided, which makes every ray walk
    // several times more nodes; a scene load creates hundreds, so rebalance once they are in.
    void optimizeIfNeeded() const {
        auto* self = const_cast<Impl*>(this);
        if (self->insertsSinceOptimize > 32 && self->insertsSinceOptimize * 4 > self->liveBodies) {
            self->broadphase.optimize();
            self->insertsSinceOptimize = 0;
        }
    }
    void afterStep(float dt) {
        // A body the simulation moved may stand where queries look: each one's box over the step.
        bool moved = false;
        for (uint32_t s : dynamics) {
            const Body& b = bodies[s];
            if (!b.enabled || !b.rb->isActive()) continue;
            if (!moved) ++revision;
            moved = true;
            btVector3 lo, hi;
            b.rb->getCollisionShape()->calculateTemporalAabb(b.rb->getWorldTransform(), -b.rb->getLinearVelocity(),
                                                             b.rb->getAngularVelocity(), dt, lo, hi);
            logChange(lo, hi);
        }
    }
    uint64_t revision = 1;

    // Where the latest changes were (each with its revision): the last kChangeLog boxes, older
    // ones forgotten. "Did anything near here change since revision r" reads them.
    struct Change { uint64_t revision; btVector3 lo, hi; };
    static constexpr size_t kChangeLog = 512;
    std::vector<Change> changes = std::vector<Change>(kChangeLog);
    uint64_t changesLogged = 0;
    void logChange(const btVector3& lo, const btVector3& hi) { changes[changesLogged++ % kChangeLog] = {revision, lo, hi}; }
    // The body's box as it stands (call before and after a change that moves or reshapes it).
    void logBody(uint32_t slot) {
        const Body& b = bodies[slot];
        if (!b.rb) return;
        btVector3 lo, hi;
        b.rb->getCollisionShape()->getAabb(b.rb->getWorldTransform(), lo, hi);
        logChange(lo, hi);
    }
    void logEverywhere() {
        logChange(btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT),
                  btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT));
    }

    // Pairs touching at the end of the last step, sorted.
    std::vector<uint64_t> triggerPairs, triggerPairsPrev;
    std::vector<std::pair<uint64_t, const btPersistentManifold*>> contactPairs;
    std::vector<uint64_t> contactPairsPrev;
    std::vector<TriggerEvent> triggerEvents;
    std::vector<CollisionEvent> collisionEvents;

    // The pair cache's array and its hash table grow together, and only as pairs are added
    // (reserving the array alone would leave the table its old size): room for a scene's pairs is
    // made by adding as many stand-in pairs once, through the cache itself, and taking them out.
    void reservePairs(int pairs) {
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        if (cache->getOverlappingPairArray().capacity() >= pairs) return;
        std::vector<btBroadphaseProxy> standIns(size_t(pairs) + 1);
        for (size_t i = 0; i < standIns.size(); ++i) {
            standIns[i].m_uniqueId = (1 << 30) + int(i);  // never a real proxy's (they count up from 1)
            standIns[i].m_collisionFilterGroup = 1;
            standIns[i].m_collisionFilterMask = -1;
        }
        cache->setOverlapFilterCallback(nullptr);  // ours reads bodies; these have none
        for (size_t i = 1; i < standIns.size(); ++i) cache->addOverlappingPair(&standIns[0], &standIns[i]);
        for (size_t i = 1; i < standIns.size(); ++i) cache->removeOverlappingPair(&standIns[0], &standIns[i], &dispatcher);
        cache->setOverlapFilterCallback(&filter);
    }

    // Scratch for sphere tests against meshes.
    mutable btSphereShape probeSphere{1.0f};
    mutable btCollisionObject probe;

    Impl() {
        layerMatrix.fill(kAllLayers);
        filter.w = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Static level geometry never changes its box unless we move it, and then we say so.
        world.setForceUpdateAllAabbs(false);
        world.setInternalTickCallback(&Impl::postTick, this, false);
        probe.setCollisionShape(&probeSphere);
        rehearseIslands(kRehearsal);
    }

    // Bullet's island passes keep lists (an island's bodies, the contacts to solve, the solver's
    // batch of small islands) that grow to the most any step has met, in the middle of play, and
    // offer no way to size them. So a new world rehearses once, before any body of ours: a row of
    // touching spheres, a few of them joined, is one island of that many bodies, contacts and
    // joints; one step grows those lists (and the solver's, the pair cache's, the contact
    // manifolds') to that size, and the row is taken away again. Bullet's own bodies, so our
    // slots and the filter see none of it.
    static constexpr int kRehearsal = 256;
    void rehearseIslands(int n) {
        btSphereShape ball(0.5f);
        btVector3 inertia;
        ball.calculateLocalInertia(1, inertia);
        std::vector<std::unique_ptr<btRigidBody>> row;
        std::vector<std::unique_ptr<btTypedConstraint>> joints;
        row.reserve(size_t(n));
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
        for (int i = 0; i < n; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ball, inertia);
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(btVector3(0.9f * float(i), 0, 0));
            row.push_back(std::make_unique<btRigidBody>(info));
            row.back()->setUserIndex(-1);
            world.addRigidBody(row.back().get());
        }
        for (int i = 0; i + 1 < n && i < n / 4; ++i) {
            joints.push_back(std::make_unique<btPoint2PointConstraint>(*row[size_t(i)], *row[size_t(i) + 1], btVector3(0.45f, 0, 0),
                                                                        btVector3(-0.45f, 0, 0)));
            world.addConstraint(joints.back().get());
        }
        world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : row) world.removeRigidBody(b.get());
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        for (uint32_t j = 0; j < joints.size(); ++j)
            if (joints[j].alive) world.removeConstraint(joints[j].c.get());
        for (auto& b : bodies)
            if (b.alive) {
                if (b.parked) dropProxy(b);
                else world.removeRigidBody(b.rb.get());
            }
    }

    static void postTick(btDynamicsWorld* w, btScalar) {
        auto* self = static_cast<Impl*>(w->getWorldUserInfo());
        for (uint32_t s : self->dynamics) {
            Body& b = self->bodies[s];
            btVector3 av = b.rb->getAngularVelocity();
            float len = float(av.length());
            if (len > b.maxAngularVelocity && len > 0) b.rb->setAngularVelocity(av * (b.maxAngularVelocity / len));
        }
    }

    Body* get(BodyId id) {
        if (id.index == 0 || id.index > bodies.size()) return nullptr;
        Body& b = bodies[id.index - 1];
        return b.alive && b.generation == id.generation ? &b : nullptr;
    }
    const Body* get(BodyId id) const { return const_cast<Impl*>(this)->get(id); }
    BodyId idOf(uint32_t slot) const { return {slot + 1, bodies[slot].generation}; }

    // Whether two bodies ignore each other: each keeps the few slots it ignores, so the shorter
    // list is searched (a set of pairs would allocate a node for every shot's ignore).
    static bool ignoring(const Body& a, const Body& b, uint32_t sa, uint32_t sb) {
        const std::vector<uint32_t>& v = a.ignores.size() <= b.ignores.size() ? a.ignores : b.ignores;
        uint32_t other = &v == &a.ignores ? sb : sa;
        return std::find(v.begin(), v.end(), other) != v.end();
    }

    bool pairAllowed(uint32_t s0, uint32_t s1) const {
        const Body& a = bodies[s0];
        const Body& b = bodies[s1];
        if (!a.enabled || !b.enabled) return false;
        if (!(layerMatrix[size_t(a.layer)] & (1u << b.layer))) return false;
        // Two bodies that cannot move by simulation never need contacts; they still may overlap as a
        // trigger pair when one of them is kinematic (moved by its owner, like the player).
        bool aDyn = a.kind == BodyKind::Dynamic, bDyn = b.kind == BodyKind::Dynamic;
        if (!aDyn && !bDyn) {
            if (!(a.trigger || b.trigger)) return false;
            if (a.kind == BodyKind::Static && b.kind == BodyKind::Static) return false;
        }
        if (!a.ignores.empty() && !b.ignores.empty() && ignoring(a, b, s0, s1)) return false;
        return true;
    }

    // A body leaves Bullet's world and joins it again whenever what it is changes (its kind, whether
    // it is a trigger, its layer, its shape, parked or not): its pairs end, and on its return the
    // broadphase finds the ones the filter allows at once, as for a body just made. The proxy is kept
    // throughout: Bullet's own remove and add would free it and its tree leaf and allocate new ones.
    void leave(uint32_t slot) {
        btRigidBody* rb = bodies[slot].rb.get();
        broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(rb->getBroadphaseHandle(), &dispatcher);
        world.leave(rb);
    }
    void join(uint32_t slot) {
        btRigidBody* rb = bodies[slot].rb.get();
        btBroadphaseProxy* proxy = rb->getBroadphaseHandle();
        if (!proxy) {
            world.addRigidBody(rb, 1, -1);
            return;
        }
        world.rejoin(rb);
        // The box Bullet gives a body as it is added; forced, so that pairs are sought even where
        // the proxy's old box already covered it.
        btVector3 lo, hi;
        rb->getCollisionShape()->getAabb(rb->getWorldTransform(), lo, hi);
        broadphase.rejoin(proxy, lo, hi);
    }
    // A parked body's proxy goes with it (out of the world, Bullet's removal does not see it).
    void dropProxy(Body& b) {
        if (btBroadphaseProxy* proxy = b.rb->getBroadphaseHandle()) {
            broadphase.destroyProxy(proxy, &dispatcher);
            b.rb->setBroadphaseHandle(nullptr);
        }
    }

    // Applies the body's kind, trigger flag, mass, gravity and constraints to its Bullet body and,
    // unless it is parked, puts it into the world (the caller took it out first).
    void rebuild(uint32_t slot) {
        Body& b = bodies[slot];
        btRigidBody* rb = b.rb.get();

        int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (b.kind == BodyKind::Dynamic) {
            btVector3 inertia(0, 0, 0);
            float m = std::max(b.mass, 1e-6f);
            b.rb->getCollisionShape()->calculateLocalInertia(m, inertia);
            rb->setMassProps(m, inertia);
            rb->setCollisionFlags(flags);
            rb->forceActivationState(ACTIVE_TAG);
            rb->setDeactivationTime(0);
        } else {
            rb->setMassProps(0, btVector3(0, 0, 0));
            if (b.kind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            rb->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            // Out of every island from now on (the step's island passes skip statics).
            rb->setIslandTag(-1);
            rb->setCompanionId(-2);
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            // Kinematic bodies are always awake, so their pairs with sleeping neighbours keep updating.
            rb->forceActivationState(b.kind == BodyKind::Kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        }
        rb->updateInertiaTensor();
        applyConstraints(b);
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(b.useGravity && b.kind == BodyKind::Dynamic ? world.getGravity() : btVector3(0, 0, 0));
        auto it = std::find(dynamics.begin(), dynamics.end(), slot);
        if (it != dynamics.end()) dynamics.erase(it);
        if (b.parked) return;  // settles what it is now; joins the world when unparked
        join(slot);
        if (b.kind == BodyKind::Dynamic) dynamics.push_back(slot);
    }

    static void applyConstraints(Body& b) {
        uint32_t c = b.constraints;
        b.rb->setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
        b.rb->setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    }

    // Drops the body's pairs from the last step's lists, so that they end without an exit report.
    void forgetPairs(uint32_t slot) {
        auto touches = [slot](uint64_t k) { return uint32_t(k >> 32) == slot || uint32_t(k) == slot; };
        triggerPairsPrev.erase(std::remove_if(triggerPairsPrev.begin(), triggerPairsPrev.end(), touches), triggerPairsPrev.end());
        contactPairsPrev.erase(std::remove_if(contactPairsPrev.begin(), contactPairsPrev.end(), touches), contactPairsPrev.end());
    }

    // Bodies resting on one that goes away must wake up, or they would hang in the air.
    void wakeTouching(uint32_t slot) {
        const btCollisionObject* self = bodies[slot].rb.get();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getBody0() == self) const_cast<btCollisionObject*>(m->getBody1())->activate(true);
            else if (m->getBody1() == self) const_cast<btCollisionObject*>(m->getBody0())->activate(true);
        }
    }

    void refilter(uint32_t slot) {
        wakeTouching(slot);
        btRigidBody* rb = bodies[slot].rb.get();
        if (!bodies[slot].parked) leave(slot);
        rebuild(slot);
        rb->activate(true);
    }

    // --- queries
    bool visible(const Body& b, uint32_t mask, QueryTriggers triggers) const {
        return b.enabled && (mask & (1u << b.layer)) && !(b.trigger && triggers == QueryTriggers::Ignore);
    }

    bool rayBody(const Body& b, Vec3 o, Vec3 d, float maxT, float& t, Vec3& n) const {
        const btTransform& tr = b.rb->getWorldTransform();
        const btCollisionShape* s = b.rb->getCollisionShape();
        const int type = s->getShapeType();
        if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE) {
            btTransform inv = tr.inverse();
            Vec3 lo = fromBt(inv * bt(o));
            Vec3 ld = fromBt(inv.getBasis() * bt(d));
            Vec3 ln;
            bool hit = false;
            if (type == BOX_SHAPE_PROXYTYPE) {
                Vec3 h = fromBt(static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin());
                hit = rayBox(lo, ld, h, maxT, t, ln);
            } else if (type == SPHERE_SHAPE_PROXYTYPE) {
                float r = float(static_cast<const btSphereShape*>(s)->getRadius());
                hit = raySphere(lo, ld, {}, r, maxT, t);
                if (hit) ln = (lo + ld * t).normalized();
            } else {
                Vec3 pa, pb;
                capsuleSegment(s, pa, pb);
                hit = rayCapsule(lo, ld, pa, pb, float(static_cast<const btCapsuleShape*>(s)->getRadius()), maxT, t, ln);
            }
            if (hit) n = fromBt(tr.getBasis() * bt(ln));
            return hit;
        }
        // Meshes and hulls: Bullet's own ray test.
        btVector3 from = bt(o), to = bt(o + d * maxT);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        btTransform ft, tt;
        ft.setIdentity(); ft.setOrigin(from);
        tt.setIdentity(); tt.setOrigin(to);
        btCollisionWorld::rayTestSingle(ft, tt, b.rb.get(), s, tr, cb);
        if (!cb.hasHit()) return false;
        t = float(cb.m_closestHitFraction) * maxT;
        n = fromBt(cb.m_hitNormalWorld.normalized());
        return true;
    }

    bool sphereTouches(const Body& b, Vec3 c, float r) const {
        const btTransform& tr = b.rb->getWorldTransform();
        const btCollisionShape* s = b.rb->getCollisionShape();
        const int type = s->getShapeType();
        if (type == SPHERE_SHAPE_PROXYTYPE) {
            float rs = float(static_cast<const btSphereShape*>(s)->getRadius());
            return (fromBt(tr.getOrigin()) - c).lengthSq() <= (r + rs) * (r + rs);
        }
        if (type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE) {
            Vec3 lc = fromBt(tr.invXform(bt(c)));
            if (type == BOX_SHAPE_PROXYTYPE) {
                Vec3 h = fromBt(static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin());
                Vec3 q{clamp(lc.x, -h.x, h.x), clamp(lc.y, -h.y, h.y), clamp(lc.z, -h.z, h.z)};
                return (q - lc).lengthSq() <= r * r;
            }
            Vec3 pa, pb;
            capsuleSegment(s, pa, pb);
            float rc = float(static_cast<const btCapsuleShape*>(s)->getRadius());
            return (lc - closestOnSegment(lc, pa, pb)).lengthSq() <= (r + rc) * (r + rc);
        }
        struct Touch : btCollisionWorld::ContactResultCallback {
            bool hit = false;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                if (cp.getDistance() <= 0) hit = true;
                return 0;
            }
        } cb;
        probeSphere.setUnscaledRadius(r);
        btTransform t;
        t.setIdentity();
        t.setOrigin(bt(c));
        probe.setWorldTransform(t);
        const_cast<StepWorld&>(world).contactPairTest(&probe, b.rb.get(), cb);
        return cb.hit;
    }
};

// ============================================================================================
// [BODIES]

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->world.setGravity(bt(g));
    for (uint32_t s : impl_->dynamics) {
        Body& b = impl_->bodies[s];
        if (b.useGravity) b.rb->setGravity(bt(g));
        b.rb->activate(true);
    }
}
Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->world.getGravity()); }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    ++impl_->revision;
    impl_->logEverywhere();
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    auto& m = impl_->layerMatrix;
    if (collide) { m[size_t(a)] |= 1u << b; m[size_t(b)] |= 1u << a; }
    else { m[size_t(a)] &= ~(1u << b); m[size_t(b)] &= ~(1u << a); }
    // Existing pairs across these layers must be judged again.
    for (uint32_t s = 0; s < impl_->bodies.size(); ++s) {
        Body& body = impl_->bodies[s];
        if (body.alive && (body.layer == a || body.layer == b)) impl_->refilter(s);
    }
}
bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return impl_->layerMatrix[size_t(a)] & (1u << b);
}
uint32_t PhysicsWorld::collisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? impl_->layerMatrix[size_t(layer)] : 0;
}

BodyId PhysicsWorld::createBody(const BodyDef& def) {
    ++impl_->revision;
    Impl& w = *impl_;
    uint32_t slot;
    if (!w.freeBodies.empty()) { slot = w.freeBodies.back(); w.freeBodies.pop_back(); }
    else { slot = uint32_t(w.bodies.size()); w.bodies.emplace_back(); }
    Body& b = w.bodies[slot];
    // Room for the pairs it will ignore (a shooter ignores each of its shots in flight), made with
    // the body rather than at its first shot in the middle of play.
    b.ignores.reserve(16);
    b.alive = true;
    b.shapeDef = def.shape;
    b.kind = def.kind;
    b.trigger = def.isTrigger;
    b.enabled = def.enabled;
    b.layer = def.layer >= 0 && def.layer < kLayerCount ? def.layer : 0;
    b.mass = def.mass > 0 && std::isfinite(def.mass) ? def.mass : 1.0f;
    b.useGravity = def.useGravity;
    b.maxAngularVelocity = std::max(0.0f, def.maxAngularVelocity);
    b.constraints = def.constraints;
    b.user = def.user;
    b.shape = buildShape(def.shape, def.kind == BodyKind::Dynamic);

    btTransform t(bt(def.rotation.normalized()), bt(finite(def.position) ? def.position : Vec3{}));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape.shape.get());
    info.m_startWorldTransform = t;
    info.m_friction = def.friction;
    info.m_restitution = def.restitution;
    info.m_linearDamping = clamp01(def.drag);
    info.m_angularDamping = clamp01(def.angularDrag);
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(int(slot));
    w.keepRoom(b.layer, 1);
    w.layerSlots[size_t(b.layer)].push_back(slot);
    w.rebuild(slot);
    if (def.kind == BodyKind::Dynamic) {
        b.rb->setLinearVelocity(bt(def.velocity));
        b.rb->setAngularVelocity(bt(def.angularVelocity));
    }
    ++w.liveBodies;
    ++w.insertsSinceOptimize;
    w.logBody(slot);
    return w.idOf(slot);
}

void PhysicsWorld::destroyBody(BodyId id) {
    ++impl_->revision;
    Impl& w = *impl_;
    Body* b = w.get(id);
    if (!b) return;
    uint32_t slot = id.index - 1;
    w.logBody(slot);
    while (!b->joints.empty()) {
        uint32_t j = b->joints.back();
        destroyJoint({j + 1, w.joints[j].generation});
    }
    w.dropIgnores(slot);
    bool wasParked = b->parked;
    if (!wasParked) {
        w.wakeTouching(slot);
        w.forgetPairs(slot);
        w.world.removeRigidBody(b->rb.get());
        w.unlistLayer(slot, b->layer);
    } else {
        w.dropProxy(*b);
        --w.parkedInLayer[size_t(b->layer)];
        --w.parkedCount;
    }
    auto it = std::find(w.dynamics.begin(), w.dynamics.end(), slot);
    if (it != w.dynamics.end()) w.dynamics.erase(it);
    uint32_t gen = b->generation + 1;
    // The slot's lists keep their room for the next body (shots come and go all the time).
    std::vector<uint32_t> ignores = std::move(b->ignores), joints = std::move(b->joints);
    joints.clear();
    *b = Body{};
    b->ignores = std::move(ignores);
    b->joints = std::move(joints);
    b->generation = gen == 0 ? 1 : gen;
    w.freeBodies.push_back(slot);
    if (!wasParked) --w.liveBodies;
}

void PhysicsWorld::park(BodyId id) {
    Impl& w = *impl_;
    Body* b = w.get(id);
    if (!b || b->parked) return;
    ++w.revision;
    uint32_t slot = id.index - 1;
    w.logBody(slot);
    while (!b->joints.empty()) {
        uint32_t j = b->joints.back();
        destroyJoint({j + 1, w.joints[j].generation});
    }
    // Ignored pairs end with hiding, as they did when a hidden body was destroyed: a kept shot
    // fired by someone else must not pass through its last shooter.
    w.dropIgnores(slot);
    w.wakeTouching(slot);
    w.forgetPairs(slot);
    b->enabled = false;  // its proxy stays in the broadphase, where the filter and queries pass it by
    w.leave(slot);
    auto it = std::find(w.dynamics.begin(), w.dynamics.end(), slot);
    if (it != w.dynamics.end()) w.dynamics.erase(it);
    w.unlistLayer(slot, b->layer);
    b->parked = true;
    ++w.parkedInLayer[size_t(b->layer)];
    ++w.parkedCount;
    --w.liveBodies;
}

void PhysicsWorld::unpark(BodyId id, Vec3 position, Quat rotation) {
    Impl& w = *impl_;
    Body* b = w.get(id);
    if (!b || !b->parked) return;
    ++w.revision;
    uint32_t slot = id.index - 1;
    btRigidBody* rb = b->rb.get();
    // As a body just made there: no motion, no pending force, no kinematic move from where it was.
    btTransform t(bt(rotation.normalized()), bt(finite(position) ? position : fromBt(rb->getWorldTransform().getOrigin())));
    rb->setWorldTransform(t);
    rb->setInterpolationWorldTransform(t);
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    rb->clearForces();
    b->parked = false;
    b->enabled = true;
    --w.parkedInLayer[size_t(b->layer)];
    --w.parkedCount;
    w.layerSlots[size_t(b->layer)].push_back(slot);
    w.rebuild(slot);
    ++w.liveBodies;
    w.logBody(slot);
}

bool PhysicsWorld::parked(BodyId id) const { const Body* b = impl_->get(id); return b && b->parked; }

void PhysicsWorld::reserveForPlay() {
    Impl& w = *impl_;
    constexpr size_t kRoom = 256;
    for (auto* v : {&w.triggerPairs, &w.triggerPairsPrev, &w.contactPairsPrev}) v->reserve(kRoom);
    w.contactPairs.reserve(kRoom);
    w.triggerEvents.reserve(kRoom);
    w.collisionEvents.reserve(kRoom);
    w.freeBodies.reserve(w.bodies.size() + 64);
    w.dynamics.reserve(w.dynamics.size() + 64);
    for (auto& l : w.layerSlots) l.reserve(l.size() + 16);
    // Bodies made later (a spawner's first spiders) are not counted yet, hence the floor.
    const int room = int(std::clamp<size_t>(w.bodies.size() + 64, kRoom, 4096));
    w.solver.reserve(room);
    w.world.reserveIslands(room);
    w.world.reserveBodies(int(w.bodies.size()) + room);
    w.dispatcher.reserve(room);
    w.reservePairs(room);
}

bool PhysicsWorld::valid(BodyId id) const { return impl_->get(id) != nullptr; }
int PhysicsWorld::bodyCount() const { return impl_->liveBodies; }
uint64_t PhysicsWorld::revision() const { return impl_->revision; }

bool PhysicsWorld::changedNear(Vec3 lo, Vec3 hi, uint64_t since) const {
    const Impl& w = *impl_;
    if (since >= w.revision) return false;
    const size_t kept = size_t(std::min<uint64_t>(w.changesLogged, Impl::kChangeLog));
    for (size_t i = 0; i < kept; ++i) {
        const Impl::Change& c = w.changes[(w.changesLogged - 1 - i) % Impl::kChangeLog];
        if (c.revision <= since) return false;  // older than asked: all newer ones were read
        if (c.lo.x() <= hi.x && c.hi.x() >= lo.x && c.lo.y() <= hi.y && c.hi.y() >= lo.y && c.lo.z() <= hi.z &&
            c.hi.z() >= lo.z)
            return true;
    }
    // Every kept change is newer than asked: what came before them is forgotten, so say yes.
    return w.changesLogged > Impl::kChangeLog;
}

void PhysicsWorld::setUser(BodyId id, void* user) { if (Body* b = impl_->get(id)) b->user = user; }
void* PhysicsWorld::user(BodyId id) const { const Body* b = impl_->get(id); return b ? b->user : nullptr; }

void PhysicsWorld::setEnabled(BodyId id, bool on) {
    ++impl_->revision;
    Body* b = impl_->get(id);
    if (!b || b->parked || b->enabled == on) return;
    impl_->logBody(id.index - 1);
    b->enabled = on;
    if (!on) impl_->forgetPairs(id.index - 1);
    impl_->refilter(id.index - 1);
}
bool PhysicsWorld::enabled(BodyId id) const { const Body* b = impl_->get(id); return b && b->enabled; }

void PhysicsWorld::setTrigger(BodyId id, bool on) {
    ++impl_->revision;
    Body* b = impl_->get(id);
    if (!b || b->trigger == on) return;
    impl_->logBody(id.index - 1);
    b->trigger = on;
    impl_->refilter(id.index - 1);
}
bool PhysicsWorld::isTrigger(BodyId id) const { const Body* b = impl_->get(id); return b && b->trigger; }

void PhysicsWorld::setLayer(BodyId id, int layer) {
    ++impl_->revision;
    Body* b = impl_->get(id);
    if (!b || layer < 0 || layer >= kLayerCount || b->layer == layer) return;
    impl_->logBody(id.index - 1);
    if (!b->parked) {
        impl_->unlistLayer(id.index - 1, b->layer);
        impl_->keepRoom(layer, 1);
        impl_->layerSlots[size_t(layer)].push_back(id.index - 1);
    } else {
        --impl_->parkedInLayer[size_t(b->layer)];
        ++impl_->parkedInLayer[size_t(layer)];
        impl_->keepRoom(layer, 0);
    }
    b->layer = layer;
    impl_->refilter(id.index - 1);
}
int PhysicsWorld::layer(BodyId id) const { const Body* b = impl_->get(id); return b ? b->layer : 0; }

void PhysicsWorld::setKind(BodyId id, BodyKind kind) {
    ++impl_->revision;
    Body* b = impl_->get(id);
    if (!b || b->kind == kind) return;
    impl_->logBody(id.index - 1);
    bool meshNeedsHull = b->shapeDef.type == ShapeType::Mesh && !b->shapeDef.convex &&
                         (kind == BodyKind::Dynamic) != (b->kind == BodyKind::Dynamic);
    b->kind = kind;
    if (meshNeedsHull) {
        setShape(id, b->shapeDef);
        return;
    }
    impl_->refilter(id.index - 1);
}
BodyKind PhysicsWorld::kind(BodyId id) const { const Body* b = impl_->get(id); return b ? b->kind : BodyKind::Static; }

void PhysicsWorld::setShape(BodyId id, const ShapeDef& shape) {
    ++impl_->revision;
    Body* b = impl_->get(id);
    if (!b) return;
    uint32_t slot = id.index - 1;
    impl_->logBody(slot);
    impl_->wakeTouching(slot);
    if (!b->parked) impl_->leave(slot);
    if (!resizeInPlace(b->shape, b->shapeDef, shape)) {
        BuiltShape fresh = buildShape(shape, b->kind == BodyKind::Dynamic);
        b->rb->setCollisionShape(fresh.shape.get());
        b->shape = std::move(fresh);
    }
    b->shapeDef = shape;
    impl_->rebuild(slot);
    b->rb->activate(true);
    impl_->logBody(slot);
}
ShapeType PhysicsWorld::shapeType(BodyId id) const { const Body* b = impl_->get(id); return b ? b->shapeDef.type : ShapeType::Box; }

void PhysicsWorld::setPose(BodyId id, Vec3 position, Quat rotation) {
    ++impl_->revision;
    Body* b = impl_->get(id);
    if (!b || !finite(position)) return;
    impl_->logBody(id.index - 1);  // where it was and where it goes
    btTransform t(bt(rotation.normalized()), bt(position));
    b->rb->setWorldTransform(t);
    impl_->logBody(id.index - 1);
    // A kinematic body keeps its previous pose as the interpolation pose, so that Bullet derives its
    // velocity from the move and it pushes what it meets; everything else simply jumps.
    if (b->kind != BodyKind::Kinematic) b->rb->setInterpolationWorldTransform(t);
    if (b->parked) return;
    impl_->world.updateSingleAabb(b->rb.get());
    if (b->kind == BodyKind::Static) impl_->wakeTouching(id.index - 1);
    else b->rb->activate(true);
}
Vec3 PhysicsWorld::position(BodyId id) const { const Body* b = impl_->get(id); return b ? fromBt(b->rb->getWorldTransform().getOrigin()) : Vec3{}; }
Quat PhysicsWorld::rotation(BodyId id) const { const Body* b = impl_->get(id); return b ? fromBt(b->rb->getWorldTransform().getRotation()) : Quat{}; }

void PhysicsWorld::setMass(BodyId id, float mass) {
    Body* b = impl_->get(id);
    if (!b || !(mass > 0) || !std::isfinite(mass)) return;
    b->mass = mass;
    if (b->kind == BodyKind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        b->rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
        b->rb->setMassProps(mass, inertia);
        b->rb->updateInertiaTensor();
        Impl::applyConstraints(*b);
    }
}
float PhysicsWorld::mass(BodyId id) const { const Body* b = impl_->get(id); return b ? b->mass : 0.0f; }

void PhysicsWorld::setUseGravity(BodyId id, bool on) {
    Body* b = impl_->get(id);
    if (!b) return;
    b->useGravity = on;
    b->rb->setGravity(on && b->kind == BodyKind::Dynamic ? impl_->world.getGravity() : btVector3(0, 0, 0));
    b->rb->activate(true);
}
bool PhysicsWorld::useGravity(BodyId id) const { const Body* b = impl_->get(id); return b && b->useGravity; }

void PhysicsWorld::setDrag(BodyId id, float linear, float angular) {
    if (Body* b = impl_->get(id)) b->rb->setDamping(clamp01(linear), clamp01(angular));
}

void PhysicsWorld::setVelocity(BodyId id, Vec3 v) {
    Body* b = impl_->get(id);
    if (!b || b->kind != BodyKind::Dynamic || !finite(v)) return;
    b->rb->setLinearVelocity(bt(v));
    b->rb->activate(true);
}
Vec3 PhysicsWorld::velocity(BodyId id) const { const Body* b = impl_->get(id); return b ? fromBt(b->rb->getLinearVelocity()) : Vec3{}; }

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 v) {
    Body* b = impl_->get(id);
    if (!b || b->kind != BodyKind::Dynamic || !finite(v)) return;
    float len = v.length();
    if (len > b->maxAngularVelocity && len > 0) v = v * (b->maxAngularVelocity / len);
    b->rb->setAngularVelocity(bt(v));
    b->rb->activate(true);
}
Vec3 PhysicsWorld::angularVelocity(BodyId id) const { const Body* b = impl_->get(id); return b ? fromBt(b->rb->getAngularVelocity()) : Vec3{}; }

void PhysicsWorld::setMaxAngularVelocity(BodyId id, float w) {
    if (Body* b = impl_->get(id)) b->maxAngularVelocity = std::isfinite(w) ? std::max(0.0f, w) : b->maxAngularVelocity;
}
float PhysicsWorld::maxAngularVelocity(BodyId id) const { const Body* b = impl_->get(id); return b ? b->maxAngularVelocity : 0.0f; }

void PhysicsWorld::setConstraints(BodyId id, uint32_t flags) {
    Body* b = impl_->get(id);
    if (!b) return;
    b->constraints = flags & FreezeAll;
    Impl::applyConstraints(*b);
    b->rb->activate(true);
}
uint32_t PhysicsWorld::constraints(BodyId id) const { const Body* b = impl_->get(id); return b ? b->constraints : 0; }

void PhysicsWorld::setMaterial(BodyId id, float friction, float restitution) {
    if (Body* b = impl_->get(id)) { b->rb->setFriction(friction); b->rb->setRestitution(restitution); }
}

// ============================================================================================
// [FORCES]

void PhysicsWorld::addForce(BodyId id, Vec3 f, ForceMode mode) {
    Body* b = impl_->get(id);
    if (!b || b->kind != BodyKind::Dynamic || !finite(f)) return;
    btRigidBody* rb = b->rb.get();
    switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(bt(f)); break;
    case ForceMode::Acceleration: rb->applyCentralForce(bt(f * b->mass)); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(bt(f)); break;
    case ForceMode::VelocityChange: rb->applyCentralImpulse(bt(f * b->mass)); break;
    }
    rb->activate(true);
}

void PhysicsWorld::addRelativeForce(BodyId id, Vec3 f, ForceMode mode) {
    const Body* b = impl_->get(id);
    if (!b) return;
    addForce(id, fromBt(b->rb->getWorldTransform().getBasis() * bt(f)), mode);
}

void PhysicsWorld::addTorque(BodyId id, Vec3 t, ForceMode mode) {
    Body* b = impl_->get(id);
    if (!b || b->kind != BodyKind::Dynamic || !finite(t)) return;
    btRigidBody* rb = b->rb.get();
    // The mass-free modes scale by the world inertia tensor, so that the change in spin is the same
    // whatever the body's mass and shape.
    auto inertia = [rb](const btVector3& v) {
        const btMatrix3x3& invI = rb->getInvInertiaTensorWorld();
        if (std::fabs(invI.determinant()) < 1e-20) return btVector3(0, 0, 0);
        return invI.inverse() * v;
    };
    switch (mode) {
    case ForceMode::Force: rb->applyTorque(bt(t)); break;
    case ForceMode::Acceleration: rb->applyTorque(inertia(bt(t))); break;
    case ForceMode::Impulse: rb->applyTorqueImpulse(bt(t)); break;
    case ForceMode::VelocityChange: rb->applyTorqueImpulse(inertia(bt(t))); break;
    }
    rb->activate(true);
}

void PhysicsWorld::addRelativeTorque(BodyId id, Vec3 t, ForceMode mode) {
    const Body* b = impl_->get(id);
    if (!b) return;
    addTorque(id, fromBt(b->rb->getWorldTransform().getBasis() * bt(t)), mode);
}

void PhysicsWorld::addForceAtPosition(BodyId id, Vec3 f, Vec3 p, ForceMode mode) {
    Body* b = impl_->get(id);
    if (!b || b->kind != BodyKind::Dynamic || !finite(f) || !finite(p)) return;
    btRigidBody* rb = b->rb.get();
    btVector3 rel = bt(p) - rb->getCenterOfMassPosition();
    btVector3 force = bt(f);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) force *= b->mass;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rb->applyForce(force, rel);
    else rb->applyImpulse(force, rel);
    rb->activate(true);
}

void PhysicsWorld::wake(BodyId id) { if (Body* b = impl_->get(id)) b->rb->activate(true); }
bool PhysicsWorld::sleeping(BodyId id) const {
    const Body* b = impl_->get(id);
    return b && b->kind == BodyKind::Dynamic && b->rb->getActivationState() == ISLAND_SLEEPING;
}

Bounds PhysicsWorld::bounds(BodyId id) const {
    const Body* b = impl_->get(id);
    if (!b) return {};
    btVector3 mn, mx;
    b->rb->getCollisionShape()->getAabb(b->rb->getWorldTransform(), mn, mx);
    return {fromBt(mn), fromBt(mx)};
}
Vec3 PhysicsWorld::closestPointOnBounds(BodyId id, Vec3 p) const {
    if (!valid(id)) return p;
    return bounds(id).closestPoint(p);
}

void PhysicsWorld::ignoreCollision(BodyId ia, BodyId ib, bool ignore) {
    ++impl_->revision;
    Impl& w = *impl_;
    Body* a = w.get(ia);
    Body* b = w.get(ib);
    if (!a || !b || ia == ib) return;
    uint32_t sa = ia.index - 1, sb = ib.index - 1;
    if (ignore == w.ignoring(*a, *b, sa, sb)) return;
    w.logBody(sa);
    w.logBody(sb);
    if (ignore) {
        a->ignores.push_back(sb);
        b->ignores.push_back(sa);
    } else {
        a->ignores.erase(std::remove(a->ignores.begin(), a->ignores.end(), sb), a->ignores.end());
        b->ignores.erase(std::remove(b->ignores.begin(), b->ignores.end(), sa), b->ignores.end());
    }
    w.refilter(sb);
}
bool PhysicsWorld::ignoring(BodyId a, BodyId b) const {
    if (!valid(a) || !valid(b)) return false;
    return impl_->ignoring(*impl_->get(a), *impl_->get(b), a.index - 1, b.index - 1);
}

// ============================================================================================
// [JOINTS]

namespace {
// A frame whose X axis is `axis`, as Bullet's cone-twist joint twists about X.
btMatrix3x3 frameAlong(Vec3 axis) {
    btVector3 x = bt(axis.normalized());
    if (x.length2() < 1e-12) x = btVector3(1, 0, 0);
    btVector3 y, z;
    btPlaneSpace1(x, y, z);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}
}  // namespace

static JointId addJoint(PhysicsWorld::Impl& w, std::unique_ptr<btTypedConstraint> c, uint32_t a, uint32_t b) {
    uint32_t slot;
    if (!w.freeJoints.empty()) { slot = w.freeJoints.back(); w.freeJoints.pop_back(); }
    else { slot = uint32_t(w.joints.size()); w.joints.emplace_back(); }
    Joint& j = w.joints[slot];
    j.alive = true;
    j.c = std::move(c);
    j.a = a;
    j.b = b;
    // Joined limbs must not fight each other.
    w.world.addConstraint(j.c.get(), true);
    w.bodies[a].joints.push_back(slot);
    w.bodies[a].rb->activate(true);
    if (b != UINT32_MAX) { w.bodies[b].joints.push_back(slot); w.bodies[b].rb->activate(true); }
    return {slot + 1, j.generation};
}

JointId PhysicsWorld::createHinge(BodyId ia, BodyId ib, const HingeDef& def) {
    Impl& w = *impl_;
    Body* a = w.get(ia);
    Body* b = w.get(ib);
    if (!a || (ib && !b) || ia == ib || a->parked || (b && b->parked)) return {};
    const btTransform& ta = a->rb->getWorldTransform();
    btVector3 axis = bt(def.axis.normalized());
    if (axis.length2() < 1e-12) axis = btVector3(1, 0, 0);
    std::unique_ptr<btHingeConstraint> h;
    if (b) {
        const btTransform& tb = b->rb->getWorldTransform();
        h = std::make_unique<btHingeConstraint>(*a->rb, *b->rb, ta.invXform(bt(def.anchor)), tb.invXform(bt(def.anchor)),
                                                ta.getBasis().transpose() * axis, tb.getBasis().transpose() * axis);
    } else {
        h = std::make_unique<btHingeConstraint>(*a->rb, ta.invXform(bt(def.anchor)), ta.getBasis().transpose() * axis);
    }
    if (def.useLimits) h->setLimit(def.lowerDeg * kDeg2Rad, def.upperDeg * kDeg2Rad);
    return addJoint(w, std::move(h), ia.index - 1, b ? ib.index - 1 : UINT32_MAX);
}

JointId PhysicsWorld::createConeTwist(BodyId ia, BodyId ib, const ConeTwistDef& def) {
    Impl& w = *impl_;
    Body* a = w.get(ia);
    Body* b = w.get(ib);
    if (!a || (ib && !b) || ia == ib || a->parked || (b && b->parked)) return {};
    btTransform world(frameAlong(def.twistAxis), bt(def.anchor));
    btTransform fa = a->rb->getWorldTransform().inverse() * world;
    std::unique_ptr<btConeTwistConstraint> c;
    if (b) c = std::make_unique<btConeTwistConstraint>(*a->rb, *b->rb, fa, b->rb->getWorldTransform().inverse() * world);
    else c = std::make_unique<btConeTwistConstraint>(*a->rb, fa);
    c->setLimit(def.swing1Deg * kDeg2Rad, def.swing2Deg * kDeg2Rad, def.twistDeg * kDeg2Rad);
    return addJoint(w, std::move(c), ia.index - 1, b ? ib.index - 1 : UINT32_MAX);
}

JointId PhysicsWorld::createFixed(BodyId ia, BodyId ib) {
    Impl& w = *impl_;
    Body* a = w.get(ia);
    Body* b = w.get(ib);
    if (!a || (ib && !b) || ia == ib || a->parked || (b && b->parked)) return {};
    btTransform world = a->rb->getWorldTransform();
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    btTransform tb = b ? b->rb->getWorldTransform() : btTransform::getIdentity();
    auto c = std::make_unique<btFixedConstraint>(*a->rb, rbB, btTransform::getIdentity(), tb.inverse() * world);
    return addJoint(w, std::move(c), ia.index - 1, b ? ib.index - 1 : UINT32_MAX);
}

void PhysicsWorld::destroyJoint(JointId id) {
    Impl& w = *impl_;
    if (id.index == 0 || id.index > w.joints.size()) return;
    uint32_t slot = id.index - 1;
    Joint& j = w.joints[slot];
    if (!j.alive || j.generation != id.generation) return;
    w.world.removeConstraint(j.c.get());
    for (uint32_t s : {j.a, j.b}) {
        if (s == UINT32_MAX) continue;
        auto& v = w.bodies[s].joints;
        v.erase(std::remove(v.begin(), v.end(), slot), v.end());
        w.bodies[s].rb->activate(true);
    }
    uint32_t gen = j.generation + 1;
    j = Joint{};
    j.generation = gen == 0 ? 1 : gen;
    w.freeJoints.push_back(slot);
}

bool PhysicsWorld::valid(JointId id) const {
    if (id.index == 0 || id.index > impl_->joints.size()) return false;
    const Joint& j = impl_->joints[id.index - 1];
    return j.alive && j.generation == id.generation;
}

// ============================================================================================
// [STEP]

void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    w.triggerEvents.clear();
    w.collisionEvents.clear();
    if (!(dt > 0) || !std::isfinite(dt)) return;

    w.optimizeIfNeeded();
    for (uint32_t s : w.dynamics) w.bodies[s].preStepVelocity = fromBt(w.bodies[s].rb->getLinearVelocity());
    w.world.stepSimulation(dt, 0, dt);
    w.afterStep(dt);

    // Which pairs touch now. A trigger pair needs real overlap; a solid pair counts from the first
    // contact point Bullet keeps (it keeps them a hair before the surfaces meet).
    w.triggerPairs.clear();
    w.contactPairs.clear();
    const int n = w.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        uint32_t s0 = uint32_t(m->getBody0()->getUserIndex()), s1 = uint32_t(m->getBody1()->getUserIndex());
        const Body& a = w.bodies[s0];
        const Body& b = w.bodies[s1];
        if (!a.enabled || !b.enabled) continue;
        if (a.trigger || b.trigger) {
            bool overlap = false;
            for (int p = 0; p < points && !overlap; ++p) overlap = m->getContactPoint(p).getDistance() < 0;
            if (overlap) w.triggerPairs.push_back(pairKey(s0, s1));
        } else if (a.kind == BodyKind::Dynamic || b.kind == BodyKind::Dynamic) {
            w.contactPairs.emplace_back(pairKey(s0, s1), m);
        }
    }
    std::sort(w.triggerPairs.begin(), w.triggerPairs.end());
    w.triggerPairs.erase(std::unique(w.triggerPairs.begin(), w.triggerPairs.end()), w.triggerPairs.end());
    std::sort(w.contactPairs.begin(), w.contactPairs.end(), [](auto& x, auto& y) { return x.first < y.first; });

    // Trigger reports: the trigger first in each event.
    auto triggerEvent = [&](uint64_t key, TriggerPhase phase) {
        uint32_t s0 = uint32_t(key >> 32), s1 = uint32_t(key);
        if (!w.bodies[s0].trigger) std::swap(s0, s1);
        w.triggerEvents.push_back({w.idOf(s0), w.idOf(s1), w.bodies[s0].user, w.bodies[s1].user, phase});
    };
    {
        size_t i = 0, j = 0;
        const auto& cur = w.triggerPairs;
        const auto& prev = w.triggerPairsPrev;
        while (i < cur.size() || j < prev.size()) {
            if (j == prev.size() || (i < cur.size() && cur[i] < prev[j])) { triggerEvent(cur[i], TriggerPhase::Enter); triggerEvent(cur[i], TriggerPhase::Stay); ++i; }
            else if (i == cur.size() || prev[j] < cur[i]) { triggerEvent(prev[j], TriggerPhase::Exit); ++j; }
            else { triggerEvent(cur[i], TriggerPhase::Stay); ++i; ++j; }
        }
    }
    std::swap(w.triggerPairs, w.triggerPairsPrev);

    // Collision begin: pairs in contact now that were not at the end of the last step.
    {
        size_t j = 0;
        const auto& prev = w.contactPairsPrev;
        for (const auto& [key, m] : w.contactPairs) {
            while (j < prev.size() && prev[j] < key) ++j;
            if (j < prev.size() && prev[j] == key) continue;
            uint32_t s0 = uint32_t(m->getBody0()->getUserIndex()), s1 = uint32_t(m->getBody1()->getUserIndex());
            const Body& a = w.bodies[s0];
            const Body& b = w.bodies[s1];
            CollisionEvent e;
            e.self = w.idOf(s0);
            e.other = w.idOf(s1);
            e.selfUser = a.user;
            e.otherUser = b.user;
            Vec3 va = a.kind == BodyKind::Dynamic ? a.preStepVelocity : fromBt(a.rb->getLinearVelocity());
            Vec3 vb = b.kind == BodyKind::Dynamic ? b.preStepVelocity : fromBt(b.rb->getLinearVelocity());
            e.relativeVelocity = va - vb;
            e.contactCount = std::min(m->getNumContacts(), kMaxReportedContacts);
            for (int p = 0; p < e.contactCount; ++p) {
                const btManifoldPoint& cp = m->getContactPoint(p);
                // Bullet's normal points from body 1 into body 0, that is from `other` toward `self`.
                e.contacts[size_t(p)] = {fromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f), fromBt(cp.m_normalWorldOnB),
                                         float(cp.getDistance())};
            }
            w.collisionEvents.push_back(e);
        }
    }
    w.contactPairsPrev.clear();
    for (const auto& [key, m] : w.contactPairs) w.contactPairsPrev.push_back(key);
}

const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const { return impl_->triggerEvents; }
const std::vector<CollisionEvent>& PhysicsWorld::collisionEvents() const { return impl_->collisionEvents; }

void PhysicsWorld::optimize() {
    impl_->broadphase.optimize();
    impl_->insertsSinceOptimize = 0;
}

WorldStats PhysicsWorld::stats() const {
    WorldStats s;
    s.bodies = impl_->liveBodies;
    for (uint32_t d : impl_->dynamics)
        if (impl_->bodies[d].rb->isActive()) ++s.activeDynamic;
    s.manifolds = impl_->dispatcher.getNumManifolds();
    s.triggerPairs = int(impl_->triggerPairsPrev.size());
    return s;
}

// ============================================================================================
// [QUERIES]

namespace {

struct RayCollector : btBroadphaseRayCallback {
    const PhysicsWorld::Impl* w;
    Vec3 o, d;
    float maxT;
    uint32_t mask;
    QueryTriggers triggers;
    bool all = false;
    RayHit best;
    bool found = false;
    std::vector<RayHit>* out = nullptr;

    RayCollector(const PhysicsWorld::Impl* w_, Vec3 o_, Vec3 d_, float maxT_, uint32_t mask_, QueryTriggers t_)
        : w(w_), o(o_), d(d_), maxT(maxT_), mask(mask_), triggers(t_) {
        btVector3 dir = bt(d);
        m_rayDirectionInverse[0] = dir[0] == 0 ? BT_LARGE_FLOAT : 1 / dir[0];
        m_rayDirectionInverse[1] = dir[1] == 0 ? BT_LARGE_FLOAT : 1 / dir[1];
        m_rayDirectionInverse[2] = dir[2] == 0 ? BT_LARGE_FLOAT : 1 / dir[2];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = maxT;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Body& b = w->bodies[size_t(obj->getUserIndex())];
        if (!w->visible(b, mask, triggers)) return true;
        float t;
        Vec3 n;
        float limit = all || !found ? maxT : best.distance;
        if (!w->rayBody(b, o, d, limit, t, n)) return true;
        RayHit h{w->idOf(uint32_t(obj->getUserIndex())), b.user, o + d * t, n, t};
        if (all) out->push_back(h);
        else if (!found || t < best.distance) { best = h; found = true; }
        return true;
    }
};

struct OverlapCollector : btBroadphaseAabbCallback {
    const PhysicsWorld::Impl* w;
    Vec3 c;
    float r;
    uint32_t mask;
    QueryTriggers triggers;
    std::vector<BodyId>* out = nullptr;  // null: stop at the first
    bool any = false;

    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Body& b = w->bodies[size_t(obj->getUserIndex())];
        if (!w->visible(b, mask, triggers) || !w->sphereTouches(b, c, r)) return true;
        any = true;
        if (!out) return false;
        out->push_back(w->idOf(uint32_t(obj->getUserIndex())));
        return true;
    }
};

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, RayHit* hit,
                           QueryTriggers triggers) const {
    Vec3 d = direction.normalized();
    if (!finite(origin) || d.lengthSq() == 0 || !(maxDistance > 0) || mask == 0) return false;
    float maxT = std::min(maxDistance, kMaxRayDistance);
    impl_->optimizeIfNeeded();
    RayCollector cb(impl_.get(), origin, d, maxT, mask, triggers);
    if (impl_->fewOn(mask)) impl_->visitLayers(mask, cb);
    else const_cast<OneTreeBroadphase&>(impl_->broadphase).rayTest(bt(origin), bt(origin + d * maxT), cb);
    if (cb.found && hit) *hit = cb.best;
    return cb.found;
}

int PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, std::vector<RayHit>& out,
                             QueryTriggers triggers) const {
    Vec3 d = direction.normalized();
    if (!finite(origin) || d.lengthSq() == 0 || !(maxDistance > 0) || mask == 0) return 0;
    float maxT = std::min(maxDistance, kMaxRayDistance);
    size_t first = out.size();
    impl_->optimizeIfNeeded();
    RayCollector cb(impl_.get(), origin, d, maxT, mask, triggers);
    cb.all = true;
    cb.out = &out;
    const_cast<OneTreeBroadphase&>(impl_->broadphase).rayTest(bt(origin), bt(origin + d * maxT), cb);
    std::sort(out.begin() + std::ptrdiff_t(first), out.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.body.index < b.body.index);
    });
    return int(out.size() - first);
}

bool PhysicsWorld::linecast(Vec3 a, Vec3 b, uint32_t mask, RayHit* hit, QueryTriggers triggers) const {
    Vec3 d = b - a;
    float len = d.length();
    if (len <= 0) return false;
    return raycast(a, d / len, len, mask, hit, triggers);
}

int PhysicsWorld::overlapSphere(Vec3 center, float radius, uint32_t mask, std::vector<BodyId>& out,
                                QueryTriggers triggers) const {
    if (!finite(center) || !(radius >= 0) || !std::isfinite(radius) || mask == 0) return 0;
    size_t first = out.size();
    impl_->optimizeIfNeeded();
    OverlapCollector cb;
    cb.w = impl_.get();
    cb.c = center;
    cb.r = radius;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.out = &out;
    Vec3 e{radius, radius, radius};
    if (impl_->fewOn(mask)) impl_->visitLayers(mask, cb);
    else const_cast<OneTreeBroadphase&>(impl_->broadphase).aabbTest(bt(center - e), bt(center + e), cb);
    std::sort(out.begin() + std::ptrdiff_t(first), out.end(), [](BodyId x, BodyId y) { return x.index < y.index; });
    return int(out.size() - first);
}

int PhysicsWorld::gatherBox(Vec3 lo, Vec3 hi, uint32_t mask, std::vector<BodyId>& out, QueryTriggers triggers) const {
    if (!finite(lo) || !finite(hi) || mask == 0) return 0;
    size_t first = out.size();
    impl_->optimizeIfNeeded();
    struct BoxCollector : btBroadphaseAabbCallback {
        const PhysicsWorld::Impl* w;
        uint32_t mask;
        QueryTriggers triggers;
        std::vector<BodyId>* out;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const uint32_t slot = uint32_t(obj->getUserIndex());
            if (w->visible(w->bodies[size_t(slot)], mask, triggers)) out->push_back(w->idOf(slot));
            return true;
        }
    } cb;
    cb.w = impl_.get();
    cb.mask = mask;
    cb.triggers = triggers;
    cb.out = &out;
    if (impl_->fewOn(mask)) {
        // Layers of few bodies are listed whole, as raycast visits them.
        for (int l = 0; l < kLayerCount; ++l)
            if ((mask >> l) & 1u)
                for (uint32_t slot : impl_->layerSlots[size_t(l)])
                    if (impl_->bodies[slot].rb && impl_->bodies[slot].rb->getBroadphaseHandle() &&
                        impl_->visible(impl_->bodies[slot], mask, triggers))
                        out.push_back(impl_->idOf(slot));
    } else {
        const_cast<OneTreeBroadphase&>(impl_->broadphase).aabbTest(bt(lo), bt(hi), cb);
    }
    return int(out.size() - first);
}

bool PhysicsWorld::raycastAmong(const std::vector<BodyId>& bodies, Vec3 origin, Vec3 direction, float maxDistance,
                                uint32_t mask, RayHit* hit, QueryTriggers triggers) const {
    Vec3 d = direction.normalized();
    if (!finite(origin) || d.lengthSq() == 0 || !(maxDistance > 0) || mask == 0) return false;
    const float maxT = std::min(maxDistance, kMaxRayDistance);
    RayHit best;
    bool found = false;
    for (BodyId id : bodies) {
        const Body* b = impl_->get(id);
        if (!b || !impl_->visible(*b, mask, triggers)) continue;
        float t;
        Vec3 n;
        if (!impl_->rayBody(*b, origin, d, found ? best.distance : maxT, t, n)) continue;
        if (!found || t < best.distance) {
            best = RayHit{id, b->user, origin + d * t, n, t};
            found = true;
        }
    }
    if (found && hit) *hit = best;
    return found;
}

bool PhysicsWorld::checkSphere(Vec3 center, float radius, uint32_t mask, QueryTriggers triggers) const {
    if (!finite(center) || !(radius >= 0) || !std::isfinite(radius) || mask == 0) return false;
    impl_->optimizeIfNeeded();
    OverlapCollector cb;
    cb.w = impl_.get();
    cb.c = center;
    cb.r = radius;
    cb.mask = mask;
    cb.triggers = triggers;
    Vec3 e{radius, radius, radius};
    const_cast<OneTreeBroadphase&>(impl_->broadphase).aabbTest(bt(center - e), bt(center + e), cb);
    return cb.any;
}

}  // namespace nr::phys

// [SECTION] sweeps ---------------------------------------------------------------------------------
namespace nr::phys {

namespace {
// The shape a sweep or a contact test moves: cached per size (the player's capsule keeps its size).
struct ProbeShapes {
    btSphereShape sphere{1};
    std::unique_ptr<btCapsuleShape> capsule;
    std::unique_ptr<btCylinderShape> cylinder;
    float capR = -1, capH = -1, cylR = -1, cylH = -1;
    btConvexShape* get(float r, float h, bool flat) {
        if (h <= 0) {
            sphere.setUnscaledRadius(r);
            return &sphere;
        }
        if (flat) {
            if (!cylinder || r != cylR || h != cylH) {
                cylinder = std::make_unique<btCylinderShape>(btVector3(r, h * 0.5f, r));
                cylR = r;
                cylH = h;
            }
            return cylinder.get();
        }
        if (!capsule || r != capR || h != capH) {
            capsule = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
            capR = r;
            capH = h;
        }
        return capsule.get();
    }
};
ProbeShapes& probeShapes() {
    static ProbeShapes p;
    return p;
}

// ---- a probe against a box, worked out exactly
// Bullet casts a convex shape by conservative advancement over GJK: 1.5 to 3 µs for a cylinder
// and a box, and up to a centimetre off where the surfaces are round. Its shapes are their cores
// grown by their margins (a box's edges are rounded by its margin, the probe's likewise), so the
// probe's centre meets a box where it enters the box's core grown by both: for the sphere a
// rounded box, for the upright cylinder moving level an upright prism of rounded rectangles whose
// rim is rounded too. Those two are answered here, the same shapes to the last bit of geometry;
// everything else (a tilted box under the cylinder, a capsule, a start within a millimetre of the
// box, which Bullet treats as touching) stays Bullet's.
struct Probe {
    float radius = 0;        // sphere: its radius; cylinder: its core's radius
    float halfHeight = -1;   // cylinder: its core's half height; < 0 for the sphere
    float margin = 0;        // the cylinder's margin (the sphere's is its radius)
};

// Bullet's own tolerance: a probe within a millimetre of a body counts as touching it.
constexpr float kTouching = 0.001f;

// Box core, axis-aligned in its own frame, and how far its surface is grown.
struct BoxCore { Vec3 e; float margin; };

BoxCore boxCore(const btCollisionObject* o) {
    auto* box = static_cast<const btBoxShape*>(o->getCollisionShape());
    return {fromBt(box->getHalfExtentsWithoutMargin()), float(box->getMargin())};
}

bool upright(const btMatrix3x3& basis) { return std::fabs(float(basis[1][1])) >= 1 - 1e-6f; }

// The outward direction from a rectangle (half extents ex, ez) at q: away from its nearest point,
// or, inside, out through the nearest side.
void rectNormal(float qx, float qz, float ex, float ez, float& nx, float& nz) {
    float ax = std::fabs(qx) - ex, az = std::fabs(qz) - ez;
    if (ax > 0 || az > 0) {
        float x = std::max(ax, 0.0f), z = std::max(az, 0.0f), l = std::sqrt(x * x + z * z);
        nx = std::copysign(x / l, qx);
        nz = std::copysign(z / l, qz);
    } else if (ax > az) {
        nx = std::copysign(1.0f, qx);
        nz = 0;
    } else {
        nx = 0;
        nz = std::copysign(1.0f, qz);
    }
}

// Signed distance from the probe's centre `p` (box frame) to where it touches the box.
float probeGap(const Probe& pr, Vec3 p, const BoxCore& b) {
    if (pr.halfHeight < 0) {
        Vec3 a{std::fabs(p.x) - b.e.x, std::fabs(p.y) - b.e.y, std::fabs(p.z) - b.e.z};
        Vec3 out{std::max(a.x, 0.0f), std::max(a.y, 0.0f), std::max(a.z, 0.0f)};
        return out.length() + std::min(std::max({a.x, a.y, a.z}), 0.0f) - (pr.radius + b.margin);
    }
    float ax = std::fabs(p.x) - b.e.x, az = std::fabs(p.z) - b.e.z;
    float rect = std::sqrt(std::max(ax, 0.0f) * std::max(ax, 0.0f) + std::max(az, 0.0f) * std::max(az, 0.0f)) +
                 std::min(std::max(ax, az), 0.0f);
    float side = rect - pr.radius, up = std::fabs(p.y) - (b.e.y + pr.halfHeight);
    float core = std::min(std::max(side, up), 0.0f) +
                 std::sqrt(std::max(side, 0.0f) * std::max(side, 0.0f) + std::max(up, 0.0f) * std::max(up, 0.0f));
    return core - (pr.margin + b.margin);
}

// When the segment o + d·t (t in 0..1) first lies within every slab |x_i| <= e_i (0 when it starts
// there): the grown box's faces, before its rounded parts are looked at.
template <int N>
bool enterSlabs(const float (&o)[N], const float (&d)[N], const float (&e)[N], float& tNear) {
    float tN = -INFINITY, tF = INFINITY;
    for (int i = 0; i < N; ++i) {
        if (d[i] == 0) {
            if (std::fabs(o[i]) > e[i]) return false;
            continue;
        }
        float inv = 1 / d[i], t1 = (-e[i] - o[i]) * inv, t2 = (e[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tN = std::max(tN, t1);
        tF = std::min(tF, t2);
    }
    if (tN > tF || tF < 0 || tN > 1) return false;
    tNear = std::max(tN, 0.0f);
    return true;
}

// Where the segment o + d·t (t in 0..1) enters the rectangle (ex, ez) grown by r, starting outside.
bool enterRoundRect(float ox, float oz, float dx, float dz, float ex, float ez, float r, float& tOut) {
    float tN;
    if (!enterSlabs<2>({ox, oz}, {dx, dz}, {ex + r, ez + r}, tN)) return false;
    float px = ox + dx * tN, pz = oz + dz * tN;
    if (std::fabs(px) <= ex || std::fabs(pz) <= ez) {
        tOut = tN;  // through a side
        return true;
    }
    // In a corner's square: only through the corner's disc can it reach the rest.
    float qx = ox - std::copysign(ex, px), qz = oz - std::copysign(ez, pz);
    float a = dx * dx + dz * dz, b = qx * dx + qz * dz, c = qx * qx + qz * qz - r * r, h = b * b - a * c;
    if (h < 0 || a == 0) return false;
    float t = (-b - std::sqrt(h)) / a;
    if (t < 0 || t > 1) return false;
    tOut = t;
    return true;
}

// Where the segment o + d·t (t in 0..1) enters the box (half extents e) grown by r, starting outside.
bool enterRoundBox(Vec3 o, Vec3 d, Vec3 e, float r, float& tOut) {
    float tN;
    if (!enterSlabs<3>({o.x, o.y, o.z}, {d.x, d.y, d.z}, {e.x + r, e.y + r, e.z + r}, tN)) return false;
    Vec3 p = o + d * tN;
    int within = (std::fabs(p.x) <= e.x) + (std::fabs(p.y) <= e.y) + (std::fabs(p.z) <= e.z);
    if (within >= 2) {
        tOut = tN;  // through a face
        return true;
    }
    // Near a corner: its ball or one of its three edges' cylinders (mirrored into its octant).
    Vec3 sg{std::copysign(1.0f, p.x), std::copysign(1.0f, p.y), std::copysign(1.0f, p.z)};
    Vec3 ro{o.x * sg.x, o.y * sg.y, o.z * sg.z}, rd{d.x * sg.x, d.y * sg.y, d.z * sg.z};
    Vec3 oc = ro - e;
    Vec3 dd{rd.x * rd.x, rd.y * rd.y, rd.z * rd.z}, oo{oc.x * oc.x, oc.y * oc.y, oc.z * oc.z},
        od{oc.x * rd.x, oc.y * rd.y, oc.z * rd.z};
    const float r2 = r * r;
    float best = INFINITY;
    auto consider = [&](float a, float b, float c, float along, float alongD, float limit) {
        float h = b * b - a * c;
        if (!(h > 0) || !(a > 0)) return;
        float t = (-b - std::sqrt(h)) / a;
        if (t >= 0 && t < best && (limit < 0 || std::fabs(along + alongD * t) < limit)) best = t;
    };
    consider(dd.x + dd.y + dd.z, od.x + od.y + od.z, oo.x + oo.y + oo.z - r2, 0, 0, -1);  // the corner
    consider(dd.y + dd.z, od.y + od.z, oo.y + oo.z - r2, ro.x, rd.x, e.x);                // edge along x
    consider(dd.z + dd.x, od.z + od.x, oo.z + oo.x - r2, ro.y, rd.y, e.y);                // along y
    consider(dd.x + dd.y, od.x + od.y, oo.x + oo.y - r2, ro.z, rd.z, e.z);                // along z
    if (!(best <= 1)) return false;
    tOut = best;
    return true;
}

// The probe swept from `from` to `to` (world) against a box body. False when this is not a case
// answered here (Bullet's then); otherwise `hit` says whether it meets the box, at `fraction` of
// the move, with the box's outward normal and the point on its surface.
struct ExactHit { bool hit = false; float fraction = 1; Vec3 normal, point; };

bool exactBoxSweep(const Probe& pr, Vec3 from, Vec3 to, const btCollisionObject* o, ExactHit& out) {
    const btTransform& tr = o->getWorldTransform();
    const bool cylinder = pr.halfHeight >= 0;
    if (cylinder && (from.y != to.y || !upright(tr.getBasis()))) return false;
    const BoxCore b = boxCore(o);
    if (b.e.x < 0 || b.e.y < 0 || b.e.z < 0) return false;
    Vec3 lo = fromBt(tr.invXform(bt(from)));
    Vec3 ld = fromBt(tr.getBasis().transpose() * bt(to - from));
    if (probeGap(pr, lo, b) <= kTouching) return false;  // touching at the start: Bullet's rules
    out = {};
    float t;
    Vec3 n, core;
    if (!cylinder) {
        const float r = pr.radius + b.margin;
        if (!enterRoundBox(lo, ld, b.e, r, t)) return true;
        Vec3 p = lo + ld * t;
        core = {clamp(p.x, -b.e.x, b.e.x), clamp(p.y, -b.e.y, b.e.y), clamp(p.z, -b.e.z, b.e.z)};
        n = (p - core).normalized();
    } else {
        ld.y = 0;  // level in the box's upright frame
        const float grown = pr.margin + b.margin;
        // Above or below the prism's flat part the rim's rounding narrows the cross-section.
        const float over = std::max(0.0f, std::fabs(lo.y) - (b.e.y + pr.halfHeight));
        if (over >= grown) return true;
        const float flat = std::sqrt(grown * grown - over * over);
        if (!enterRoundRect(lo.x, lo.z, ld.x, ld.z, b.e.x, b.e.z, pr.radius + flat, t)) return true;
        float px = lo.x + ld.x * t, pz = lo.z + ld.z * t, nx, nz;
        rectNormal(px, pz, b.e.x, b.e.z, nx, nz);
        n = Vec3{nx * flat, std::copysign(over, lo.y), nz * flat} / grown;
        core = {clamp(px, -b.e.x, b.e.x), clamp(lo.y, -b.e.y, b.e.y), clamp(pz, -b.e.z, b.e.z)};
    }
    out.hit = true;
    out.fraction = t;
    out.normal = fromBt(tr.getBasis() * bt(n));
    out.point = fromBt(tr * bt(core + n * b.margin));
    return true;
}

// Whether the probe at `center` (world) is certainly clear of a box body (by more than Bullet's
// tolerance); false when not sure or not a case answered here.
bool clearOfBox(const Probe& pr, Vec3 center, const btCollisionObject* o) {
    const btTransform& tr = o->getWorldTransform();
    if (pr.halfHeight >= 0 && !upright(tr.getBasis())) return false;
    const BoxCore b = boxCore(o);
    if (b.e.x < 0 || b.e.y < 0 || b.e.z < 0) return false;
    return probeGap(pr, fromBt(tr.invXform(bt(center))), b) > 2 * kTouching;
}

Probe probeOf(const btConvexShape* s) {
    Probe p;
    if (s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        p.radius = float(static_cast<const btSphereShape*>(s)->getRadius());
    } else if (s->getShapeType() == CYLINDER_SHAPE_PROXYTYPE) {
        Vec3 core = fromBt(static_cast<const btCylinderShape*>(s)->getHalfExtentsWithoutMargin());
        p.radius = core.x;
        p.halfHeight = core.y;
        p.margin = float(s->getMargin());
        if (p.radius < 0 || p.halfHeight < 0) p.halfHeight = -2;  // not answered here
    } else {
        p.halfHeight = -2;
    }
    return p;
}
}  // namespace

// Which bodies a sweep or contact test sees: solid, enabled, on the mask, not the one left out.
struct QueryFilter {
    const PhysicsWorld::Impl* w;
    uint32_t mask;
    int ignore;
    bool accepts(const btCollisionObject* o) const {
        int slot = o->getUserIndex();
        if (slot < 0 || slot == ignore || size_t(slot) >= w->bodies.size()) return false;
        const Body& b = w->bodies[size_t(slot)];
        return b.alive && b.enabled && !b.trigger && b.layer >= 0 && b.layer < 32 && ((mask >> b.layer) & 1u);
    }
};

bool PhysicsWorld::sweep(Vec3 from, Vec3 to, float radius, float height, uint32_t mask, BodyId ignore,
                         RayHit* hit, bool flatEnds) const {
    if (!finite(from) || !finite(to) || !(radius > 0) || mask == 0) return false;
    Vec3 d = to - from;
    float len = d.length();
    if (len < 1e-7f) return false;
    impl_->optimizeIfNeeded();
    // Boxes are answered exactly as they are met (the closest so far kept as Bullet keeps it);
    // only the others go on to Bullet's cast.
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        QueryFilter f;
        Probe probe;
        Vec3 from, to;
        Callback(Vec3 a, Vec3 b, QueryFilter q, Probe p)
            : ClosestConvexResultCallback(bt(a), bt(b)), f(q), probe(p), from(a), to(b) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!f.accepts(o)) return false;
            if (probe.halfHeight < -1 || o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
            ExactHit h;
            if (!exactBoxSweep(probe, from, to, o, h)) return true;
            if (h.hit && h.fraction < m_closestHitFraction) {
                btCollisionWorld::LocalConvexResult r(o, nullptr, bt(h.normal), bt(h.point), h.fraction);
                const_cast<Callback*>(this)->addSingleResult(r, true);
            }
            return false;
        }
    };
    int ig = impl_->get(ignore) ? int(ignore.index - 1) : -1;
    btConvexShape* shape = probeShapes().get(radius, height, flatEnds);
    Callback cb(from, to, QueryFilter{impl_.get(), mask, ig}, probeOf(shape));
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(bt(from));
    b.setOrigin(bt(to));
    impl_->world.convexSweepTest(shape, a, b, cb, 0);
    if (!cb.hasHit()) return false;
    if (hit) {
        int slot = cb.m_hitCollisionObject->getUserIndex();
        hit->body = impl_->idOf(uint32_t(slot));
        hit->user = impl_->bodies[size_t(slot)].user;
        hit->point = fromBt(cb.m_hitPointWorld);
        hit->normal = fromBt(cb.m_hitNormalWorld).normalized();
        hit->distance = cb.m_closestHitFraction * len;
    }
    return true;
}

int PhysicsWorld::penetrations(Vec3 center, float radius, float height, uint32_t mask, BodyId ignore,
                               std::vector<RayHit>& out, bool flatEnds) const {
    if (!finite(center) || !(radius > 0) || mask == 0) return 0;
    impl_->optimizeIfNeeded();
    struct Callback : btCollisionWorld::ContactResultCallback {
        QueryFilter f;
        const PhysicsWorld::Impl* w;
        std::vector<RayHit>* out;
        size_t first;
        Probe probe;
        Vec3 center;
        explicit Callback(QueryFilter q) : f(q) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!f.accepts(o)) return false;
            // A box the shape is certainly clear of has no contact to report: Bullet's test is
            // left for the boxes it touches or nearly touches.
            return probe.halfHeight < -1 || o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
                   !clearOfBox(probe, center, o);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            float depth = -float(cp.getDistance());
            if (depth <= 0) return 0;
            // The probe may come as either side; the normal points from B to A.
            bool probeIsA = a->getCollisionObject()->getUserIndex() < 0;
            const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
            Vec3 n = fromBt(cp.m_normalWorldOnB);
            if (!probeIsA) n = n * -1.0f;
            uint32_t slot = uint32_t(other->getUserIndex());
            for (size_t i = first; i < out->size(); ++i)
                if ((*out)[i].body.index == slot + 1) {
                    if (depth > (*out)[i].distance) {
                        (*out)[i].distance = depth;
                        (*out)[i].normal = n;
                        (*out)[i].point = fromBt(probeIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
                    }
                    return 0;
                }
            RayHit h;
            h.body = {slot + 1, w->bodies[slot].generation};
            h.user = w->bodies[slot].user;
            h.normal = n;
            h.point = fromBt(probeIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
            h.distance = depth;
            out->push_back(h);
            return 0;
        }
    };
    int ig = impl_->get(ignore) ? int(ignore.index - 1) : -1;
    Callback cb(QueryFilter{impl_.get(), mask, ig});
    cb.w = impl_.get();
    cb.out = &out;
    cb.first = out.size();
    btCollisionObject& probe = impl_->probe;
    btCollisionShape* before = probe.getCollisionShape();
    btConvexShape* shape = probeShapes().get(radius, height, flatEnds);
    cb.probe = probeOf(shape);
    cb.center = center;
    probe.setCollisionShape(shape);
    probe.setUserIndex(-1);
    btTransform t;
    t.setIdentity();
    t.setOrigin(bt(center));
    probe.setWorldTransform(t);
    impl_->world.contactTest(&probe, cb);
    probe.setCollisionShape(before);
    return int(out.size() - cb.first);
}

}  // namespace nr::phys
