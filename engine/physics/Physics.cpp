// Physics components and the physics system.
//
// Index
//   [SYSTEM]      PhysicsSystem: bodies for colliders, the fixed step, reports, the pointer pick
//   [COLLIDERS]
//   [RIGIDBODY]
//   [JOINTS]
//   [QUERIES]
//   [REGISTRY]
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace nr {

using phys::BodyId;
using phys::BodyKind;

// What an overlap query finds, before it becomes colliders: room for every body of the scene from
// its opening on, so that no query allocates however much it finds.
static thread_local std::vector<phys::BodyId> gOverlapIds;

// ============================================================================================
// [SYSTEM]

class PhysicsSystem : public System {
public:
    const char* name() const override { return "physics"; }
    int order() const override { return -100; }  // reports before the other services advance

    phys::PhysicsWorld world;

    // Null while there is no engine, so components enabled, disabled or destroyed outside a
    // running engine still work; callers test the result before using it.
    static PhysicsSystem* get() {
        if (!Engine::exists()) return nullptr;
        return Engine::current().system<PhysicsSystem>();
    }

    // --- bodies
    void attach(Collider& c);
    // A switched-off collider on a moving body stays in the world, colliding with nothing; a hidden
    // one is parked; a destroyed one goes.
    enum class Detach { KeepMoving, Park, Destroy };
    // A collider's body is in one of four states: none, live, switched off in place (KeepMoving)
    // or parked. detach leaves the live state and attach returns to it, choosing its branch by
    // `body_` and `parked_`.
    void detach(Collider& c, Detach how);
    void refreshBody(Collider& c);  // kind, trigger, layer, shape and pose from the component

    void sceneClosing(Scene&) override {
        // Components destroy their bodies as the scene goes; what is left here is only bookkeeping.
        colliders_.clear();
        joints_.clear();
    }
    // Room for a scene's usual traffic as it opens, not grown by the first burst of contacts, the
    // first shot or the first spider let out.
    void sceneOpened(Scene&) override {
        // Only capacity is set aside here, so larger scenes still work and merely grow the lists.
        // `colliders_` counts what is already listed on top of the room, because colliders may
        // have attached before this hook runs.
        constexpr size_t kRoom = 256;
        colliders_.reserve(colliders_.size() + kRoom);
        triggers_.reserve(kRoom);
        collisions_.reserve(kRoom);
        scratch_.reserve(32);
        scratchHandles_.reserve(32);
        world.reserveForPlay();
        gOverlapIds.reserve(size_t(world.bodyCount()) + kRoom);
    }
    void fixedStep(float dt) override;
    void afterFixedStep() override;
    Object* pick(Vec2 screenPoint, float& distance) override;

    void listJoint(Component* j) { joints_.push_back(j->handle()); }
    // Colliders with a rigid body, or kinematic by themselves, are looked at every step; static
    // ones only when their object (or one above it) moved.
    void listMoving(Collider& c) {
        // `listed_` keeps a collider from entering the list twice, since attach and
        // Rigidbody::onEnable both call this. syncBeforeStep resets it when it drops a collider
        // that lost its body, so a later attach can list it again.
        if (c.listed_) return;
        colliders_.push_back(c.handle());
        c.listed_ = true;
    }

private:
    static Collider* collider(Handle h) { return static_cast<Collider*>(HandleTable::lookup(h)); }
    static BodyKind desiredKind(const Collider& c);
    static void shapePose(const Collider& c, Vec3& pos, Quat& rot);
    void syncBeforeStep();
    void syncMovedStatics(Scene& scene);
    void refreshStaticsBelow(Object& o);
    void syncAfterStep();
    void buildJoints();

    std::vector<Handle> colliders_;  // refreshed every step (see listMoving)
    std::vector<Handle> joints_;
    // Both sides are held by handle, because the hook for one report may destroy a collider named
    // by a later one. Filled by fixedStep and consumed by afterFixedStep.
    struct PendingTrigger { Handle a, b; phys::TriggerPhase phase; };
    std::vector<PendingTrigger> triggers_;
    std::vector<phys::CollisionEvent> collisions_;
    // Working lists for the hook loops of afterFixedStep, kept as members so their capacity is
    // reused. Their contents mean nothing between one object's behaviours and the next.
    std::vector<Behaviour*> scratch_;
    std::vector<Handle> scratchHandles_;
};

NR_SYSTEM(PhysicsSystem)


BodyKind PhysicsSystem::desiredKind(const Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    // A parked collider comes back while its object is being shown; an enabled Rigidbody there is
    // switched on later in the same pass, so the body returns as what it will be (one world re-add,
    // not two).
    bool rbOn = rb && (rb->isActiveAndEnabled() ||
                       (c.parked_ && rb->enabled() && !rb->isDestroyed() && rb->object().activeInHierarchy()));
    if (rbOn) {
        Collider* main = rb->mainCollider();
        // No main collider means that no collider here has a body yet. attach asks before it
        // creates the body, so the first one to attach takes the main role. If an earlier
        // component gets its body later, the next refreshBody of each swaps their kinds.
        if (!main || main == &c) return rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
        return BodyKind::Kinematic;  // a second collider rides along with the object
    }
    return c.ownKind();
}

// World pose of the shape's centre: the local centre is scaled, turned, then added to the object's
// position. With centre (0, 1, 0), scale 2 and no rotation, an object at y = 3 puts its body at y
// = 5. syncAfterStep inverts exactly this, so the two must change together.
void PhysicsSystem::shapePose(const Collider& c, Vec3& pos, Quat& rot) {
    const Object& o = c.object();
    rot = o.rotation();
    pos = o.position() + rot * (c.center * o.lossyScale());
}

// Folds a shape into five floats that refreshBody compares exactly, to tell cheaply whether the
// world needs a new shape. A mesh enters by its address, not its contents: editing a mesh in place
// goes unnoticed, and another mesh object with the same data counts as a change.
static void shapeKey(const phys::ShapeDef& s, float out[5]) {
    out[0] = float(int(s.type));
    out[1] = s.size.x;
    out[2] = s.size.y;
    out[3] = s.size.z + s.radius * 7.0f + s.height * 13.0f + float(s.axis) * 17.0f;
    out[4] = s.mesh ? float(reinterpret_cast<uintptr_t>(s.mesh.get()) & 0xffffff) + (s.convex ? 0.5f : 0) : 0;
}

// Brings the collider's body into the world by one of three routes: unpark a kept one, switch a
// disabled one back on, or create the first. Each route leaves `applied_` matching what the world
// was told, which is what later refreshes compare against.
void PhysicsSystem::attach(Collider& c) {
    if (c.body_ && c.parked_) {
        // Whatever changed while it was away is settled out of the world; then it comes back where
        // its object is now, as a body made there would.
        refreshBody(c);
        Vec3 pos;
        Quat rot;
        shapePose(c, pos, rot);
        world.unpark(c.body_, pos, rot);
        c.parked_ = false;
        c.applied_.pos = pos;
        c.applied_.rot = rot;
        // Forgets the last simulated pose, so the first step after the return writes the body's
        // pose to the object even if it equals the one from before parking.
        c.applied_.simValid = false;
        if (Rigidbody* rb = c.attachedRigidbody(); rb && c.applied_.kind == BodyKind::Dynamic) {
            // Velocities set while the body was away were stored in the pending fields, since
            // bodyOf finds no simulated body then. They are handed over here.
            world.setVelocity(c.body_, rb->pendingVelocity_);
            world.setAngularVelocity(c.body_, rb->pendingAngular_);
        }
    } else if (c.body_) {
        world.setEnabled(c.body_, true);
        refreshBody(c);
    } else {
        phys::BodyDef d;
        Vec3 scale = c.object().lossyScale();
        d.shape = c.shape(scale);
        d.kind = desiredKind(c);
        d.isTrigger = c.isTrigger;
        d.layer = c.object().layer();
        shapePose(c, d.position, d.rotation);
        // The world returns this raw pointer in hits, overlaps and contact reports, where it is
        // cast back to Collider. The body must therefore go before the collider does, which
        // onDestroy sees to.
        d.user = &c;
        if (Rigidbody* rb = c.attachedRigidbody(); rb && d.kind == BodyKind::Dynamic) {
            d.mass = rb->mass;
            d.useGravity = rb->useGravity;
            d.drag = rb->drag;
            d.angularDrag = rb->angularDrag;
            d.maxAngularVelocity = rb->maxAngularVelocity;
            d.constraints = uint32_t(rb->constraints);
            d.velocity = rb->pendingVelocity_;
            d.angularVelocity = rb->pendingAngular_;
        }
        c.body_ = world.createBody(d);
        c.object().markWithParents(Object::kMarkBodies);  // the walks below moved objects reach it
        c.applied_.kind = d.kind;
        c.applied_.trigger = d.isTrigger;
        c.applied_.layer = d.layer;
        c.applied_.scale = scale;
        c.applied_.center = c.center;
        shapeKey(d.shape, c.applied_.shapeKey);
        c.applied_.pos = d.position;
        c.applied_.rot = d.rotation;
    }
    // Any attached Rigidbody, even a disabled one, puts the collider among those looked at every
    // step, so switching it on or making it kinematic is picked up without the object having to
    // move.
    if (c.ownKind() != BodyKind::Static || c.attachedRigidbody()) listMoving(c);
}

// Takes the body out of play in the way asked. KeepMoving and Park leave `body_` set, so attach
// can reuse it and the cost of creating a body is saved.
void PhysicsSystem::detach(Collider& c, Detach how) {
    if (!c.body_) return;
    if (how == Detach::KeepMoving) {
        world.setEnabled(c.body_, false);
        return;
    }
    if (how == Detach::Park) {
        world.park(c.body_);
        c.parked_ = true;
        return;
    }
    world.destroyBody(c.body_);
    // Clearing the id makes a second Destroy a no-op. That happens in practice: onDisable asks for
    // Destroy on a destroyed collider, and onDestroy asks again.
    c.body_ = {};
    c.parked_ = false;
}

// Brings the body in line with the component by comparing each setting with the copy in `applied_`
// and calling the world only where they differ. It runs for every listed collider before every
// step, so an unchanged one should cost comparisons and no world calls. A new setting needs both
// its setter call and its copy updated here.
void PhysicsSystem::refreshBody(Collider& c) {
    if (!c.body_) return;
    Collider::Applied& a = c.applied_;
    BodyKind kind = desiredKind(c);
    if (kind != a.kind) { world.setKind(c.body_, kind); a.kind = kind; }
    if (c.isTrigger != a.trigger) { world.setTrigger(c.body_, c.isTrigger); a.trigger = c.isTrigger; }
    int layer = c.object().layer();
    if (layer != a.layer) { world.setLayer(c.body_, layer); a.layer = layer; }
    Vec3 scale = c.object().lossyScale();
    phys::ShapeDef s = c.shape(scale);
    float key[5];
    shapeKey(s, key);
    if (!std::equal(key, key + 5, a.shapeKey) || !(scale == a.scale)) {
        world.setShape(c.body_, s);
        std::copy(key, key + 5, a.shapeKey);
        a.scale = scale;
    }
    // Mass, drag and the like belong to the Rigidbody, so their copies live there, not on the
    // collider. Only the Dynamic body receives them; a second collider riding along is Kinematic
    // and skips this block.
    if (Rigidbody* rb = c.attachedRigidbody(); rb && kind == BodyKind::Dynamic) {
        Rigidbody::Applied& r = rb->applied_;
        if (rb->mass != r.mass) { world.setMass(c.body_, rb->mass); r.mass = rb->mass; }
        if (rb->useGravity != r.useGravity) { world.setUseGravity(c.body_, rb->useGravity); r.useGravity = rb->useGravity; }
        if (rb->drag != r.drag || rb->angularDrag != r.angularDrag) {
            world.setDrag(c.body_, rb->drag, rb->angularDrag);
            r.drag = rb->drag;
            r.angularDrag = rb->angularDrag;
        }
        if (rb->maxAngularVelocity != r.maxAngular) { world.setMaxAngularVelocity(c.body_, rb->maxAngularVelocity); r.maxAngular = rb->maxAngularVelocity; }
        if (rb->constraints != r.constraints) { world.setConstraints(c.body_, uint32_t(rb->constraints)); r.constraints = rb->constraints; }
    }
    // Follow the object when something other than the simulation moved it.
    Vec3 pos;
    Quat rot;
    shapePose(c, pos, rot);
    // Moves under about 0.01 mm and turns under about 0.05 degrees are taken as rounding. The
    // absolute value is needed because q and -q are the same rotation. `a.pos` and `a.rot` stay as
    // they were below the limit, so a slow drift adds up against the old pose until it passes and
    // is sent in full.
    if ((pos - a.pos).lengthSq() > 1e-10f || std::fabs(rot.x * a.rot.x + rot.y * a.rot.y + rot.z * a.rot.z + rot.w * a.rot.w) < 1.0f - 1e-7f) {
        world.setPose(c.body_, pos, rot);
        a.pos = pos;
        a.rot = rot;
        // The body has been placed by hand, so the stored simulation result no longer describes
        // it; the next syncAfterStep must write back even if the numbers happen to match.
        a.simValid = false;
    }
    a.center = c.center;
}

// Refreshes the colliders of `o` and everything beneath it, since a moved parent moves the shapes
// of its children too. Listed colliders are skipped because syncBeforeStep refreshes them right
// afterwards.
void PhysicsSystem::refreshStaticsBelow(Object& o) {
    if (!o.marked(Object::kMarkBodies)) return;  // no collider has ever had a body down there
    for (auto& comp : o.components())
        if (auto* c = comp->as<Collider>(); c && !c->isDestroyed() && c->body() && !c->listed_) refreshBody(*c);
    for (Object* child : o.children()) refreshStaticsBelow(*child);
}

// Handles the objects whose pose changed since the last call, walking each moved subtree once. If
// a crate and the lid below it both moved, the lid finds the crate queued above it and is left to
// the crate's walk.
void PhysicsSystem::syncMovedStatics(Scene& scene) {
    std::vector<Handle>& moved = scene.posesChanged();
    if (moved.empty()) return;
    for (Handle h : moved) {
        auto* o = static_cast<Object*>(HandleTable::lookup(h));
        if (!o) continue;
        bool coveredAbove = false;  // a moved ancestor's walk takes this subtree along
        for (Object* p = o->parent(); p && !coveredAbove; p = p->parent()) coveredAbove = p->poseQueued();
        if (!coveredAbove) refreshStaticsBelow(*o);
    }
    // The flags are cleared in a second pass, after all walks. Clearing them during the first
    // would hide a moved ancestor from descendants later in the list, and their subtrees would be
    // refreshed twice.
    for (Handle h : moved)
        if (auto* o = static_cast<Object*>(HandleTable::lookup(h))) o->clearPoseQueued();
    moved.clear();
}

// Passes every outside change to the world before it steps. The list of moving colliders is
// compacted in the same pass: for A, B, C where B has no body any more, A and C slide into slots 0
// and 1 and the list shrinks to 2.
void PhysicsSystem::syncBeforeStep() {
    if (Scene* s = Engine::current().scene()) syncMovedStatics(*s);
    size_t w = 0;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = collider(colliders_[i]);
        if (!c) continue;
        // The collider still exists but its body is gone. Resetting the flag lets attach list it
        // again if it gets a new one.
        if (!c->body()) { c->listed_ = false; continue; }
        colliders_[w++] = colliders_[i];
        refreshBody(*c);
    }
    colliders_.resize(w);
}

// Copies the results of the step from Dynamic bodies to their objects. Kinematic and static bodies
// follow their objects instead, through refreshBody, so writing those back would turn the
// direction round.
void PhysicsSystem::syncAfterStep() {
    for (Handle h : colliders_) {
        Collider* c = collider(h);
        if (!c || !c->body() || c->applied_.kind != BodyKind::Dynamic) continue;
        Object& o = c->object();
        Quat rot = world.rotation(c->body_);
        Vec3 pos = world.position(c->body_);
        // A resting body leaves its object alone (and so does not count as moved).
        Collider::Applied& a = c->applied_;
        // Compared exactly, with no tolerance: these are the world's own numbers from the last
        // write, and a body that did not move returns the same ones. `simPos` is the body's pose,
        // while `applied_.pos` is the pose read back from the object, which can differ by
        // rounding.
        if (a.simValid && pos == a.simPos && rot.x == a.simRot.x && rot.y == a.simRot.y && rot.z == a.simRot.z &&
            rot.w == a.simRot.w)
            continue;
        a.simValid = true;
        a.simPos = pos;
        a.simRot = rot;
        o.setRotation(rot);
        // The inverse of shapePose: a body at y = 5 with centre (0, 1, 0), scale 2 and no rotation
        // puts the object at y = 3.
        o.setPosition(pos - rot * (c->center * o.lossyScale()));
        // Remember what we wrote as the object's own reading, so rounding is not taken for a move.
        shapePose(*c, c->applied_.pos, c->applied_.rot);
    }
}

// The order matters. Joints come first so that new ones already hold in this step, outside moves
// go in before the world steps, and results come out after it. Hooks are not called here; the
// reports are only stored for afterFixedStep.
void PhysicsSystem::fixedStep(float dt) {
    buildJoints();
    syncBeforeStep();
    world.step(dt);
    syncAfterStep();
    // Turn the world's reports into handles now: the hooks that receive them may switch colliders.
    triggers_.clear();
    for (const auto& e : world.triggerEvents()) {
        auto* a = static_cast<Collider*>(e.aUser);
        auto* b = static_cast<Collider*>(e.bUser);
        if (a && b) triggers_.push_back({a->handle(), b->handle(), e.phase});
    }
    // Copied, so the hooks can change the world without disturbing the list being walked. assign
    // reuses the capacity set aside in sceneOpened.
    collisions_.assign(world.collisionEvents().begin(), world.collisionEvents().end());
}

namespace {
// Collects the object's behaviours in component order, replacing what `out` held. Disabled ones
// are included; the callers check that just before each call, as an earlier hook may have switched
// one on or off.
void behavioursOf(Object& o, std::vector<Behaviour*>& out) {
    out.clear();
    for (auto& c : o.components())
        if (auto* b = c->as<Behaviour>()) out.push_back(b);
}

// Builds the report as the `self` side sees it. Both colliders are dereferenced, so both must be
// alive; afterFixedStep looks up their handles just before calling.
Collision collisionFor(const phys::CollisionEvent& e) {
    Collision col;
    auto* self = static_cast<Collider*>(e.selfUser);
    auto* other = static_cast<Collider*>(e.otherUser);
    col.collider = other;
    col.gameObject = &other->object();
    col.rigidbody = other->attachedRigidbody();
    col.relativeVelocity = e.relativeVelocity;
    col.contactCount = e.contactCount;
    for (int i = 0; i < e.contactCount; ++i)
        col.contacts[i] = {e.contacts[size_t(i)].point, e.contacts[size_t(i)].normal, e.contacts[size_t(i)].separation, self, other};
    return col;
}
}  // namespace

// Delivers the stored reports, triggers first and then collisions. Each report is given twice,
// once to each object's behaviours with the roles exchanged. Any hook may destroy or disable
// anything, so everything is looked up again by handle between calls.
void PhysicsSystem::afterFixedStep() {
    // Trigger reports go to the behaviours of both objects, each told about the other collider.
    for (const PendingTrigger& t : triggers_) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = collider(side == 0 ? t.a : t.b);
            Collider* other = collider(side == 0 ? t.b : t.a);
            if (!self || !other) break;
            behavioursOf(self->object(), scratch_);
            // Handles, not pointers: a report may destroy the behaviours after it. Reports do not
            // nest (hooks cannot step the world), so one reused list serves them all.
            std::vector<Handle>& hs = scratchHandles_;
            hs.clear();
            for (Behaviour* b : scratch_) hs.push_back(b->handle());
            for (Handle h : hs) {
                auto* b = static_cast<Behaviour*>(HandleTable::lookup(h));
                // Looked up again for every behaviour, since the one called before it may have
                // destroyed the other collider. The remaining behaviours then get no report about
                // it.
                other = collider(side == 0 ? t.b : t.a);
                if (!b || !other || !b->isActiveAndEnabled()) continue;
                switch (t.phase) {
                case phys::TriggerPhase::Enter: b->onTriggerEnter(*other); break;
                case phys::TriggerPhase::Stay: b->onTriggerStay(*other); break;
                case phys::TriggerPhase::Exit: b->onTriggerExit(*other); break;
                }
            }
        }
    }
    for (const phys::CollisionEvent& e0 : collisions_) {
        auto* ca = static_cast<Collider*>(e0.selfUser);
        auto* cb = static_cast<Collider*>(e0.otherUser);
        if (!ca || !cb) continue;
        Handle ha = ca->handle(), hb = cb->handle();
        for (int side = 0; side < 2; ++side) {
            if (!collider(ha) || !collider(hb)) break;
            // The second side gets the flipped event, so `selfUser` is the receiver in both rounds
            // and collisionFor needs no notion of sides.
            phys::CollisionEvent e = side == 0 ? e0 : e0.flipped();
            Collision col = collisionFor(e);
            behavioursOf(static_cast<Collider*>(e.selfUser)->object(), scratch_);
            std::vector<Handle>& hs = scratchHandles_;
            hs.clear();
            for (Behaviour* b : scratch_) hs.push_back(b->handle());
            for (Handle h : hs) {
                auto* b = static_cast<Behaviour*>(HandleTable::lookup(h));
                // `col` holds raw pointers to both colliders and is shared by all calls of this
                // side, so both handles are checked before each call.
                if (b && b->isActiveAndEnabled() && collider(ha) && collider(hb)) b->onCollisionEnter(col);
            }
        }
    }
}

// Finds the object under a screen point by casting the pointer's ray up to 10,000 units. Only the
// nearest hit counts: if its collider turns out to be switched off or hidden, the answer is null
// and nothing behind it is tried. `distance` is written only on success.
Object* PhysicsSystem::pick(Vec2 screenPoint, float& distance) {
    Ray ray;
    if (!Engine::current().pointerRay(screenPoint, ray)) return nullptr;
    phys::RayHit hit;
    if (!world.raycast(ray.origin, ray.direction, 1e4f, phys::kDefaultRaycastLayers, &hit)) return nullptr;
    auto* c = static_cast<Collider*>(hit.user);
    if (!c || !c->isActiveAndEnabled() || !c->object().activeInHierarchy()) return nullptr;
    distance = hit.distance;
    return &c->object();
}

// ============================================================================================
// [COLLIDERS]

Rigidbody* Collider::attachedRigidbody() const { return object().get<Rigidbody>(); }

// Without a body the result is a box of zero size at the object's position, not at the collider's
// centre, and closestPointOnBounds then returns that position for any point.
Bounds Collider::bounds() const {
    if (auto* s = PhysicsSystem::get(); s && body()) return s->world.bounds(body_);
    Vec3 p = object().position();
    return {p, p};
}

Vec3 Collider::closestPointOnBounds(Vec3 p) const { return bounds().closestPoint(p); }

void Collider::onEnable() {
    if (auto* s = PhysicsSystem::get()) s->attach(*this);
}

void Collider::onDisable() {
    auto* s = PhysicsSystem::get();
    if (!s) return;
    // A switched-off collider on a moving body lets the body fall through everything; a hidden object
    // leaves the world altogether, its body kept for when it is shown again (pooled shots, a nest's
    // spiders come and go every few frames).
    Rigidbody* rb = attachedRigidbody();
    // KeepMoving needs all of these: the object visible, the collider not destroyed, the Rigidbody
    // on, and this collider the one being simulated. A second collider riding along is Kinematic,
    // so switching it off parks it.
    bool keepMoving = object().activeInHierarchy() && !isDestroyed() && rb && rb->isActiveAndEnabled() &&
                      applied_.kind == BodyKind::Dynamic;
    using D = PhysicsSystem::Detach;
    s->detach(*this, keepMoving ? D::KeepMoving : isDestroyed() ? D::Destroy : D::Park);
}

void Collider::onDestroy() {
    if (auto* s = PhysicsSystem::get()) s->detach(*this, PhysicsSystem::Detach::Destroy);
}

// Absolute values, because a mirrored object has a negative scale while a box needs positive
// sides: size (1, 2, 1) at scale (-2, 1, 1) gives 2 x 2 x 1.
phys::ShapeDef BoxCollider::shape(Vec3 s) const {
    return phys::ShapeDef::box({size.x * std::fabs(s.x), size.y * std::fabs(s.y), size.z * std::fabs(s.z)});
}

// A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2) becomes
// 1.5, enough to cover the stretched object.
phys::ShapeDef SphereCollider::shape(Vec3 s) const {
    return phys::ShapeDef::sphere(radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
}

// Height scales with the capsule's own axis and radius with the larger of the other two. Radius
// 0.5 and height 2 along Y at scale (2, 3, 1) give radius 1 and height 6. A `direction` outside 0
// to 2 is taken as 1, the Y axis, which also keeps the index into `a` in range.
phys::ShapeDef CapsuleCollider::shape(Vec3 s) const {
    const float a[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    int axis = direction >= 0 && direction <= 2 ? direction : 1;
    float r = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) r = std::max(r, a[i]);
    return phys::ShapeDef::capsule(radius * r, height * a[axis], axis);
}

MeshCollider::Loader MeshCollider::meshLoader = nullptr;

namespace {
// A box from its half extents. The bits of a vertex's index choose its signs, bit 0 for x, bit 1
// for y and bit 2 for z, so vertex 5 is (+x, -y, +z). The corner order of each quad makes its
// normal point outwards; swapping two corners would turn that face inwards.
std::shared_ptr<phys::TriMesh> boxMesh(Vec3 h) {
    auto m = std::make_shared<phys::TriMesh>();
    for (int i = 0; i < 8; ++i) m->vertices.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    const uint32_t q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (auto& f : q) m->indices.insert(m->indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    return m;
}
// Turns a profile of (radius, y) pairs about the Y axis, with 16 vertices to a ring. Points of
// radius 0 repeat one position 16 times, which keeps the indexing uniform at the poles at the
// price of some triangles with no area.
std::shared_ptr<phys::TriMesh> roundMesh(float r, float halfCyl, bool caps) {
    // Rings along Y; a sphere (halfCyl 0), a capsule, or a cylinder (no caps).
    auto m = std::make_shared<phys::TriMesh>();
    const int seg = 16, rings = caps ? 8 : 1;
    std::vector<std::pair<float, float>> profile;  // (radius, y)
    if (caps) {
        for (int i = 0; i <= rings; ++i) {
            float a = kPi * float(i) / float(rings) - kPi / 2;
            float y = r * std::sin(a);
            // Points below the equator shift down by `halfCyl` and those above shift up. The
            // equator itself (i = 4, y = 0) goes down here and is added again at the top by the
            // next line, and the band between the two is the straight wall. With r = 0.5 and
            // `halfCyl` = 0.5 the capsule reaches from -1 to 1.
            profile.push_back({r * std::cos(a), y + (y < 0 ? -halfCyl : y > 0 ? halfCyl : -halfCyl)});
            if (i == rings / 2) profile.push_back({r, halfCyl});
        }
    } else {
        // The two radius-0 points close the cylinder with flat ends.
        profile = {{0, -halfCyl}, {r, -halfCyl}, {r, halfCyl}, {0, halfCyl}};
    }
    for (auto [pr, y] : profile)
        for (int s = 0; s < seg; ++s) {
            float a = 2 * kPi * float(s) / float(seg);
            m->vertices.push_back({pr * std::cos(a), y, pr * std::sin(a)});
        }
    for (uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t s = 0; s < uint32_t(seg); ++s) {
            // `a` and `b` are neighbours on one ring, `c` and `d` the points above them. The
            // modulo joins the last segment to the first: at s = 15, `b` is vertex 0 of the ring.
            uint32_t a = i * seg + s, b = i * seg + (s + 1) % seg, c = a + seg, d = b + seg;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return m;
}
}  // namespace

// Returns a shared mesh by exact, case-sensitive name, or null for any other name, which sends the
// caller on to the mesh loader. All six are built on the first call and kept, so a name gives the
// same pointer each time and shapeKey sees no change.
std::shared_ptr<const phys::TriMesh> MeshCollider::primitive(std::string_view name) {
    // Sized as the engine's render primitives: cube 1, plane 10 x 10 facing up, quad 1 x 1 facing -Z,
    // sphere of diameter 1, capsule and cylinder 2 high with radius 0.5.
    static const auto cube = boxMesh({0.5f, 0.5f, 0.5f});
    static const auto plane = [] {
        auto m = std::make_shared<phys::TriMesh>();
        m->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
        m->indices = {0, 2, 1, 0, 3, 2};
        return m;
    }();
    static const auto quad = [] {
        auto m = std::make_shared<phys::TriMesh>();
        m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        m->indices = {0, 2, 1, 0, 3, 2};
        return m;
    }();
    static const auto sphere = roundMesh(0.5f, 0, true);
    static const auto capsule = roundMesh(0.5f, 0.5f, true);
    static const auto cylinder = roundMesh(0.5f, 1.0f, false);
    if (name == "Cube") return cube;
    if (name == "Plane") return plane;
    if (name == "Quad") return quad;
    if (name == "Sphere") return sphere;
    if (name == "Capsule") return capsule;
    if (name == "Cylinder") return cylinder;
    return nullptr;
}

// Primitives win over loaded meshes of the same name. refreshBody calls this each time it looks at
// the collider, so the loader is asked often; one that returned a new mesh object for the same
// name would make the shape look changed each time.
phys::ShapeDef MeshCollider::shape(Vec3 s) const {
    std::shared_ptr<const phys::TriMesh> m = primitive(mesh);
    if (!m && meshLoader) {
        std::string err;
        m = meshLoader(mesh, err);
        if (!m) log().error("object \"{}\": MeshCollider mesh \"{}\": {}", object().path(), mesh, err);
    } else if (!m) {
        log().error("object \"{}\": MeshCollider mesh \"{}\" is not a primitive and no mesh assets are loaded",
                    object().path(), mesh);
    }
    phys::ShapeDef d = phys::ShapeDef::triangles(m, s);
    d.convex = convex;
    return d;
}

// ============================================================================================
// [RIGIDBODY]

// The first collider of the object that has a body. A switched-off collider keeps its body while the
// Rigidbody moves it, so it stays the one driven.
Collider* Rigidbody::mainCollider() const {
    for (auto& c : object().components())
        if (auto* col = c->as<Collider>(); col && !col->isDestroyed() && col->body()) return col;
    return nullptr;
}

// The body that velocity and force calls act on, or an empty id when there is no system, no main
// collider or it is not being simulated. `sys` is set in every case but may be null, so callers
// use it only when the id is non-empty.
static BodyId bodyOf(const Rigidbody& rb, PhysicsSystem*& sys) {
    sys = PhysicsSystem::get();
    Collider* c = rb.mainCollider();
    if (!sys || !c || !c->simulated()) return {};
    return c->body();
}

// Colliders enabled before the Rigidbody made their bodies without counting it. Refreshing them
// now gives them the right kind at once instead of at the next step; those without a body yet will
// see the Rigidbody when they attach.
void Rigidbody::onEnable() {
    PhysicsSystem* s = PhysicsSystem::get();
    if (!s) return;
    object().forEach<Collider>([s](Collider& c) {
        if (!c.body()) return;
        s->listMoving(c);
        s->refreshBody(c);
    });
}

void Rigidbody::onDisable() {
    PhysicsSystem* s = PhysicsSystem::get();
    // When the whole object is being hidden, its colliders leave the world through their own
    // onDisable, so changing their kind first would be wasted work. Otherwise they fall back to
    // their own kind here.
    if (!s || !object().activeInHierarchy()) return;
    object().forEach<Collider>([s](Collider& c) {
        if (c.body()) s->refreshBody(c);
    });
}

// Clears old motion whether the body is live or parked: each setter writes to the simulated body
// if there is one and to the pending value otherwise, which attach applies when the body comes
// back.
void Rigidbody::onReuse() {
    setVelocity({});
    setAngularVelocity({});
}

Vec3 Rigidbody::velocity() const {
    PhysicsSystem* s;
    BodyId b = bodyOf(*this, s);
    return b ? s->world.velocity(b) : pendingVelocity_;
}
// With no simulated body the value waits in `pendingVelocity_`, and velocity() reads it back from
// there. attach passes it on when it creates or unparks a Dynamic body.
void Rigidbody::setVelocity(Vec3 v) {
    PhysicsSystem* s;
    if (BodyId b = bodyOf(*this, s)) s->world.setVelocity(b, v);
    else pendingVelocity_ = v;
}
Vec3 Rigidbody::angularVelocity() const {
    PhysicsSystem* s;
    BodyId b = bodyOf(*this, s);
    return b ? s->world.angularVelocity(b) : pendingAngular_;
}
void Rigidbody::setAngularVelocity(Vec3 w) {
    PhysicsSystem* s;
    if (BodyId b = bodyOf(*this, s)) {
        // The limit may have been raised by the same script a moment ago.
        if (maxAngularVelocity != applied_.maxAngular) {
            s->world.setMaxAngularVelocity(b, maxAngularVelocity);
            // Recorded as sent, so refreshBody does not send the same limit again before the next
            // step.
            applied_.maxAngular = maxAngularVelocity;
        }
        s->world.setAngularVelocity(b, w);
    } else {
        pendingAngular_ = w;
    }
}

// Forwards a call to the body under the local name `b`. Unlike velocities, forces are not stored:
// with no simulated body the call does nothing and is not made up for later.
#define NR_RB_FORWARD(call)              \
    PhysicsSystem* s;                    \
    if (BodyId b = bodyOf(*this, s)) s->world.call

void Rigidbody::addForce(Vec3 f, phys::ForceMode m) { NR_RB_FORWARD(addForce(b, f, m)); }
void Rigidbody::addRelativeForce(Vec3 f, phys::ForceMode m) { NR_RB_FORWARD(addRelativeForce(b, f, m)); }
void Rigidbody::addTorque(Vec3 t, phys::ForceMode m) { NR_RB_FORWARD(addTorque(b, t, m)); }
void Rigidbody::addRelativeTorque(Vec3 t, phys::ForceMode m) { NR_RB_FORWARD(addRelativeTorque(b, t, m)); }
void Rigidbody::addForceAtPosition(Vec3 f, Vec3 p, phys::ForceMode m) { NR_RB_FORWARD(addForceAtPosition(b, f, p, m)); }
void Rigidbody::wakeUp() { NR_RB_FORWARD(wake(b)); }
#undef NR_RB_FORWARD

// False when there is no simulated body, so a parked or switched-off one does not read as
// sleeping.
bool Rigidbody::isSleeping() const {
    PhysicsSystem* s;
    BodyId b = bodyOf(*this, s);
    return b && s->world.sleeping(b);
}

// ============================================================================================
// [JOINTS]
// Joints are made at the first physics step after both bodies exist, so that the order in which a
// template's components come alive does not matter.

namespace {
// Finds the two bodies a joint needs. An empty result means not yet, and buildJoints tries again
// at the next step. `other` stays empty when no connected body is assigned; one that is assigned
// but missing, disabled or without a body makes the joint wait, so it is not built with the wrong
// partner.
template <class J>
BodyId jointBodies(J& j, BodyId& other, PhysicsSystem*& sys) {
    sys = PhysicsSystem::get();
    Rigidbody* rb = j.object().template get<Rigidbody>();
    if (!sys || !rb || !rb->isActiveAndEnabled()) return {};
    Collider* c = rb->mainCollider();
    if (!c || !c->body()) return {};
    other = {};
    if (j.connectedBody.isAssigned()) {
        Rigidbody* o = j.connectedBody.get();
        Collider* oc = o && o->isActiveAndEnabled() ? o->mainCollider() : nullptr;
        if (!oc || !oc->body()) return {};
        other = oc->body();
    }
    return c->body();
}
}  // namespace

// Creates the joints that are listed but not yet made, and drops from the list those destroyed or
// disabled. A joint already made stays listed and costs one validity check per step; if its id
// stops being valid while the component is enabled, it is made again.
void PhysicsSystem::buildJoints() {
    size_t w = 0;
    for (size_t i = 0; i < joints_.size(); ++i) {
        auto* comp = static_cast<Component*>(HandleTable::lookup(joints_[i]));
        if (!comp || !comp->isActiveAndEnabled()) continue;
        BodyId other;
        PhysicsSystem* sys;
        if (auto* h = comp->as<HingeJoint>()) {
            if (!world.valid(h->joint_)) {
                BodyId self = jointBodies(*h, other, sys);
                if (self) {
                    Object& o = h->object();
                    phys::PhysicsWorld::HingeDef d;
                    // Anchor and axis are given in the object's space and turned into world space
                    // at this moment, so the object's pose when the joint is made fixes where it
                    // sits. Later edits to these fields have no effect until the joint is made
                    // anew.
                    d.anchor = o.transformPoint(h->anchor);
                    d.axis = o.transformDirection(h->axis);
                    d.useLimits = h->useLimits;
                    d.lowerDeg = h->minLimit;
                    d.upperDeg = h->maxLimit;
                    h->joint_ = world.createHinge(self, other, d);
                }
            }
        } else if (auto* c = comp->as<CharacterJoint>()) {
            if (!world.valid(c->joint_)) {
                BodyId self = jointBodies(*c, other, sys);
                if (self) {
                    Object& o = c->object();
                    phys::PhysicsWorld::ConeTwistDef d;
                    d.anchor = o.transformPoint(c->anchor);
                    d.twistAxis = o.transformDirection(c->axis);
                    d.swing1Deg = c->swingLimit1;
                    d.swing2Deg = c->swingLimit2;
                    d.twistDeg = c->twistLimit;
                    c->joint_ = world.createConeTwist(self, other, d);
                }
            }
        }
        joints_[w++] = joints_[i];
    }
    joints_.resize(w);
}

// The id is cleared along with the joint, so enabling the component again makes a new one from the
// fields and pose of that time.
void HingeJoint::onDisable() {
    if (auto* s = PhysicsSystem::get()) s->world.destroyJoint(joint_);
    joint_ = {};
}
void CharacterJoint::onDisable() {
    if (auto* s = PhysicsSystem::get()) s->world.destroyJoint(joint_);
    joint_ = {};
}

// Only lists the joint. The bodies may not exist yet, so the making is left to buildJoints at the
// start of the next fixed step.
void HingeJoint::onEnable() {
    if (auto* s = PhysicsSystem::get()) s->listJoint(this);
}
void CharacterJoint::onEnable() {
    if (auto* s = PhysicsSystem::get()) s->listJoint(this);
}

// ============================================================================================
// [QUERIES]

namespace Physics {

// Null when there is no engine or physics system. The functions below test for that and answer as
// an empty world would: no hits, no overlaps, and the setters do nothing.
phys::PhysicsWorld* world() {
    PhysicsSystem* s = PhysicsSystem::get();
    return s ? &s->world : nullptr;
}

static RaycastHit toHit(const phys::RayHit& h) {
    return {h.point, h.normal, h.distance, static_cast<Collider*>(h.user)};
}

// `hit` may be null when only yes or no matters, and is left untouched on a miss.
bool raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, uint32_t mask) {
    phys::PhysicsWorld* w = world();
    phys::RayHit h;
    if (!w || !w->raycast(origin, direction, maxDistance, mask, &h)) return false;
    if (hit) *hit = toHit(h);
    return true;
}

bool raycast(const Ray& ray, RaycastHit* hit, float maxDistance, uint32_t mask) {
    return raycast(ray.origin, ray.direction, hit, maxDistance, mask);
}

// Gathers the bodies in a box around `center` once, so that many short rays nearby can be tested
// against that list instead of the whole world. Centre (0, 1, 0) and radius 2 give the box from
// (-2, -1, -2) to (2, 3, 2).
void RayNeighbourhood::gather(Vec3 center, float radius, uint32_t mask) {
    bodies_.clear();
    world_ = world();
    mask_ = 0;
    // Written as !(radius >= 0) so that NaN is refused along with negative values. `mask_` is
    // still 0 here, which makes answers() refuse and every ray take the full query.
    if (!world_ || !(radius >= 0) || !std::isfinite(radius)) return;
    Vec3 e{radius, radius, radius};
    lo_ = center - e;
    hi_ = center + e;
    mask_ = mask;
    revision_ = world_->revision();
    if (bodies_.capacity() == 0) bodies_.reserve(32);  // once: a crowded corner then grows it no more
    world_->gatherBox(lo_, hi_, mask, bodies_);
}

// True only if the gathered list is enough for this ray: same world, no new revision since
// gathering, no layer asked for that was not gathered, and both ends inside the box. With layers 1
// and 2 gathered, a ray for layer 2 passes and one for layer 3 does not.
bool RayNeighbourhood::answers(Vec3 origin, Vec3 end, uint32_t mask) const {
    auto inside = [&](Vec3 p) {
        return p.x >= lo_.x && p.y >= lo_.y && p.z >= lo_.z && p.x <= hi_.x && p.y <= hi_.y && p.z <= hi_.z;
    };
    return mask_ != 0 && world_ == world() && (mask & ~mask_) == 0 && world_->revision() == revision_ &&
           inside(origin) && inside(end);  // a box holds the segment between two points it holds
}

// Falls back to the full query when the list cannot answer, so callers need not check first. With
// a box reaching to x = 5, a ray from x = 1 along +X uses the list at length 3 (end 4) but not at
// length 6 (end 7). An unlimited ray has no end point to test and takes the full query.
bool RayNeighbourhood::raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, uint32_t mask) const {
    Vec3 d = direction.normalized();
    if (!std::isfinite(maxDistance) || !answers(origin, origin + d * maxDistance, mask))
        return Physics::raycast(origin, direction, hit, maxDistance, mask);
    phys::RayHit h;
    if (!world_->raycastAmong(bodies_, origin, direction, maxDistance, mask, &h)) return false;
    if (hit) *hit = toHit(h);
    return true;
}

bool linecast(Vec3 from, Vec3 to, uint32_t mask, RaycastHit* hit) {
    phys::PhysicsWorld* w = world();
    phys::RayHit h;
    if (!w || !w->linecast(from, to, mask, &h)) return false;
    if (hit) *hit = toHit(h);
    return true;
}

// Appends to `out` without clearing it and returns how many were added: with 3 entries in `out`
// and 2 bodies found, it ends with 5 and returns 2. Ids go through the thread's shared list, which
// is why that is cleared first.
int overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t mask) {
    phys::PhysicsWorld* w = world();
    if (!w) return 0;
    std::vector<phys::BodyId>& ids = gOverlapIds;
    ids.clear();
    w->overlapSphere(center, radius, mask, ids);
    for (phys::BodyId id : ids) out.push_back(static_cast<Collider*>(w->user(id)));
    return int(ids.size());
}

std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t mask) {
    std::vector<Collider*> out;
    overlapSphere(center, radius, out, mask);
    return out;
}

bool checkSphere(Vec3 center, float radius, uint32_t mask) {
    phys::PhysicsWorld* w = world();
    return w && w->checkSphere(center, radius, mask);
}

// The pair is passed on by the ids the two bodies have at this moment; the colliders themselves
// keep no record of it.
void ignoreCollision(Collider* a, Collider* b, bool ignore) {
    phys::PhysicsWorld* w = world();
    if (!w || !a || !b) return;
    w->ignoreCollision(a->body(), b->body(), ignore);
}

bool layersCollide(int a, int b) {
    phys::PhysicsWorld* w = world();
    return w ? w->layersCollide(a, b) : true;
}
void setLayersCollide(int a, int b, bool collide) {
    if (phys::PhysicsWorld* w = world()) w->setLayersCollide(a, b, collide);
}
int nameToLayer(std::string_view name) { return layers::nameToLayer(name); }
std::string_view layerToName(int layer) { return layers::layerName(layer); }
Vec3 gravity() {
    phys::PhysicsWorld* w = world();
    return w ? w->gravity() : Vec3{0, -9.81f, 0};
}
void setGravity(Vec3 g) {
    if (phys::PhysicsWorld* w = world()) w->setGravity(g);
}

}  // namespace Physics

// ============================================================================================
// [REGISTRY]

NR_REGISTER(Collider, "Component",
    NR_FIELD(isTrigger),
    NR_FIELD(center))
NR_REGISTER(BoxCollider, "Collider", NR_FIELD(size))
NR_REGISTER(SphereCollider, "Collider", NR_FIELD(radius))
NR_REGISTER(CapsuleCollider, "Collider", NR_FIELD(radius), NR_FIELD(height), NR_FIELD(direction))
NR_REGISTER(MeshCollider, "Collider", NR_FIELD(mesh), NR_FIELD(convex))
NR_REGISTER(Rigidbody, "Component",
    NR_FIELD(mass),
    NR_FIELD(drag),
    NR_FIELD(angularDrag),
    NR_FIELD(useGravity),
    NR_FIELD(isKinematic),
    NR_FIELD(maxAngularVelocity),
    NR_FIELD(constraints),
    NR_PROP("velocity", velocity),
    NR_PROP("angularVelocity", angularVelocity),
    NR_PROP("isSleeping", isSleeping),
    NR_OP(AddForce),
    NR_OP(AddRelativeForce),
    NR_OP(AddTorque),
    NR_OP(AddRelativeTorque),
    NR_OP(SetVelocity),
    NR_OP(wakeUp))
NR_REGISTER(HingeJoint, "Component",
    NR_FIELD(connectedBody), NR_FIELD(anchor), NR_FIELD(axis), NR_FIELD(useLimits), NR_FIELD(minLimit), NR_FIELD(maxLimit))
NR_REGISTER(CharacterJoint, "Component",
    NR_FIELD(connectedBody), NR_FIELD(anchor), NR_FIELD(axis), NR_FIELD(swingLimit1), NR_FIELD(swingLimit2), NR_FIELD(twistLimit))

}  // namespace nr
