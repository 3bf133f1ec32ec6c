#pragma once
// The physics world: bodies, triggers, contacts, queries and joints over Bullet.
//
// Index
//   [TYPES]    handles, shapes, body definitions, events, query results
//   [LAYERS]   32 layers and which of them collide
//   [WORLD]    PhysicsWorld
//
// No Bullet type appears here; game code includes this header through the engine's components.
// A body is one collider: its pose is the pose of the shape's centre (the component layer adds the
// collider's centre offset and the object's scale before it gets here).
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nr::phys {

// ============================================================================================
// [TYPES]

// Generation-checked handle; a default-constructed id is "none".
struct BodyId {
    uint32_t index = 0;       // slot + 1, so zero means none
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const BodyId&) const = default;
};

struct JointId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const JointId&) const = default;
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule, Mesh };

// Triangle soup for mesh colliders. Shared so that many colliders can use one asset.
struct TriMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three a triangle
};

struct ShapeDef {
    ShapeType type = ShapeType::Box;
    Vec3 size{1, 1, 1};    // box: full extents, world units
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule: full height, caps included
    int axis = 1;          // capsule: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<const TriMesh> mesh;  // mesh; scaled by meshScale
    Vec3 meshScale{1, 1, 1};
    bool convex = false;   // mesh: use its convex hull (moving mesh colliders must be convex)

    static ShapeDef box(Vec3 size) { ShapeDef d; d.type = ShapeType::Box; d.size = size; return d; }
    static ShapeDef sphere(float r) { ShapeDef d; d.type = ShapeType::Sphere; d.radius = r; return d; }
    static ShapeDef capsule(float r, float h, int axis = 1) {
        ShapeDef d; d.type = ShapeType::Capsule; d.radius = r; d.height = h; d.axis = axis; return d;
    }
    static ShapeDef triangles(std::shared_ptr<const TriMesh> m, Vec3 scale = {1, 1, 1}) {
        ShapeDef d; d.type = ShapeType::Mesh; d.mesh = std::move(m); d.meshScale = scale; return d;
    }
};

// Static: never moves by itself (may be teleported). Kinematic: moved by its owner, pushes dynamic
// bodies, feels no forces. Dynamic: simulated.
enum class BodyKind : uint8_t { Static, Kinematic, Dynamic };

// Freeze flags, world axes.
enum Constraint : uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1u << 1, FreezePositionY = 1u << 2, FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4, FreezeRotationY = 1u << 5, FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// Force: continuous, mass-dependent (N). Acceleration: continuous, ignores mass.
// Impulse: instant, mass-dependent. VelocityChange: instant, ignores mass.
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

struct BodyDef {
    ShapeDef shape;
    BodyKind kind = BodyKind::Static;
    Vec3 position;
    Quat rotation;
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    float mass = 1.0f;               // dynamic only
    bool useGravity = true;
    float drag = 0.0f;               // linear damping, 1/s
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f; // rad/s
    float friction = 0.6f;
    float restitution = 0.0f;
    uint32_t constraints = FreezeNone;
    Vec3 velocity;
    Vec3 angularVelocity;            // rad/s
    void* user = nullptr;            // handed back in events and query results
};

struct ContactPoint {
    Vec3 point;        // world, between the two surfaces
    Vec3 normal;       // unit, pointing from `other` toward `self`
    float separation;  // negative when penetrating
};

constexpr int kMaxReportedContacts = 4;

// A collision began between two solid bodies, at least one dynamic. Seen from `self`.
struct CollisionEvent {
    BodyId self, other;
    void* selfUser = nullptr;
    void* otherUser = nullptr;
    Vec3 relativeVelocity;  // velocity of self minus velocity of other, before the step that touched
    int contactCount = 0;
    std::array<ContactPoint, kMaxReportedContacts> contacts{};
    CollisionEvent flipped() const;
};

enum class TriggerPhase : uint8_t { Enter, Stay, Exit };

// A pair in which at least one body is a trigger and at least one is not static. Reported once a
// step per pair: Enter the step it starts overlapping, Stay every step it still does (the step of
// Enter included), Exit the step it stops. `a` is always a trigger.
struct TriggerEvent {
    BodyId a, b;
    void* aUser = nullptr;
    void* bUser = nullptr;
    TriggerPhase phase = TriggerPhase::Enter;
};

struct RayHit {
    BodyId body;
    void* user = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// Whether queries see trigger volumes. The engine default is to see them.
enum class QueryTriggers : uint8_t { Hit, Ignore };

// ============================================================================================
// [LAYERS]

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr int kIgnoreRaycastLayer = 2;
// Queries that name no mask use every layer but "Ignore Raycast".
constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

// Layer names live with the scene objects (engine/scene/Layers.h); the world knows numbers only.

// ============================================================================================
// [WORLD]

struct WorldStats {
    int bodies = 0;
    int activeDynamic = 0;
    int manifolds = 0;
    int triggerPairs = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    // Room for the per-step lists (pairs, events, free slots) as a scene opens.
    void reserveForPlay();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- settings
    void setGravity(Vec3 g);
    Vec3 gravity() const;
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    uint32_t collisionMask(int layer) const;  // the layers that `layer` collides with

    // --- bodies
    BodyId createBody(const BodyDef& def);
    void destroyBody(BodyId id);   // its joints go with it; its pairs end without an exit report
    bool valid(BodyId id) const;
    // A parked body (a hidden object's) is out of the simulation, the pairs and the queries, but
    // keeps its shape, settings and broadphase entry, so showing the object again makes nothing. Parking ends its pairs without an exit
    // report and drops its joints and ignored pairs, as destroying it would; unparking puts it at
    // the pose given, at rest and awake, as a body just made. Not counted by bodyCount.
    void park(BodyId id);
    void unpark(BodyId id, Vec3 position, Quat rotation);
    bool parked(BodyId id) const;
    int bodyCount() const;
    // Changes whenever a query might answer differently than before: a body made, removed,
    // switched, moved or reshaped, a layer rule changed, or a simulated body still moving after a
    // step. Whoever caches a query's answer compares it.
    uint64_t revision() const;
    // Whether anything that might change a query's answer inside the box [lo, hi] happened since
    // `since` (a revision() read then): a body made, removed, switched, moved or reshaped whose
    // box touches it, before or after; a layer rule changed counts everywhere. Only the latest few
    // hundred changes are remembered; asked about older ones it says yes.
    bool changedNear(Vec3 lo, Vec3 hi, uint64_t since) const;

    void setUser(BodyId id, void* user);
    void* user(BodyId id) const;

    // A disabled body is out of the world: it neither collides, reports, nor is found by queries.
    void setEnabled(BodyId id, bool on);
    bool enabled(BodyId id) const;
    void setTrigger(BodyId id, bool on);
    bool isTrigger(BodyId id) const;
    void setLayer(BodyId id, int layer);
    int layer(BodyId id) const;
    void setKind(BodyId id, BodyKind kind);
    BodyKind kind(BodyId id) const;
    void setShape(BodyId id, const ShapeDef& shape);
    ShapeType shapeType(BodyId id) const;

    // Teleport (static and kinematic bodies follow their objects this way; dynamic ones too when
    // game code moves them).
    void setPose(BodyId id, Vec3 position, Quat rotation);
    Vec3 position(BodyId id) const;
    Quat rotation(BodyId id) const;

    void setMass(BodyId id, float mass);
    float mass(BodyId id) const;
    void setUseGravity(BodyId id, bool on);
    bool useGravity(BodyId id) const;
    void setDrag(BodyId id, float linear, float angular);
    void setVelocity(BodyId id, Vec3 v);
    Vec3 velocity(BodyId id) const;
    void setAngularVelocity(BodyId id, Vec3 w);
    Vec3 angularVelocity(BodyId id) const;
    void setMaxAngularVelocity(BodyId id, float w);
    float maxAngularVelocity(BodyId id) const;
    void setConstraints(BodyId id, uint32_t freezeFlags);
    uint32_t constraints(BodyId id) const;
    void setMaterial(BodyId id, float friction, float restitution);

    // Forces act on dynamic bodies only; continuous ones last for the next step.
    void addForce(BodyId id, Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(BodyId id, Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(BodyId id, Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(BodyId id, Vec3 localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(BodyId id, Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void wake(BodyId id);
    bool sleeping(BodyId id) const;

    // World-space bounding box of the shape, and the point of it nearest `p` (p itself inside).
    Bounds bounds(BodyId id) const;
    Vec3 closestPointOnBounds(BodyId id, Vec3 p) const;

    // Pairs that never collide nor report. Symmetric.
    void ignoreCollision(BodyId a, BodyId b, bool ignore = true);
    bool ignoring(BodyId a, BodyId b) const;

    // --- joints (ragdolls). Anchors are world points; b may be none (joined to the world).
    struct HingeDef {
        Vec3 anchor;             // world
        Vec3 axis{1, 0, 0};      // world
        bool useLimits = false;
        float lowerDeg = -45, upperDeg = 45;
    };
    struct ConeTwistDef {
        Vec3 anchor;             // world
        Vec3 twistAxis{0, 1, 0}; // world
        float swing1Deg = 30, swing2Deg = 30, twistDeg = 20;
    };
    JointId createHinge(BodyId a, BodyId b, const HingeDef& def);
    JointId createConeTwist(BodyId a, BodyId b, const ConeTwistDef& def);
    JointId createFixed(BodyId a, BodyId b);
    void destroyJoint(JointId id);
    bool valid(JointId id) const;

    // --- simulation
    // One fixed step. Events of the step replace the previous step's.
    void step(float dt);
    const std::vector<TriggerEvent>& triggerEvents() const;
    const std::vector<CollisionEvent>& collisionEvents() const;  // one per pair, seen from either
    WorldStats stats() const;
    // Rebalances the query trees; worth it after a scene's bodies are created. Steps and queries do it
    // by themselves when many bodies arrived since the last time.
    void optimize();

    // --- queries. Nothing starting inside a shape hits that shape.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, RayHit* hit,
                 QueryTriggers triggers = QueryTriggers::Hit) const;
    // Every hit along the ray, nearest first.
    int raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, std::vector<RayHit>& out,
                   QueryTriggers triggers = QueryTriggers::Hit) const;
    // Segment a-b, for line of sight: true when something on `mask` lies between.
    bool linecast(Vec3 a, Vec3 b, uint32_t mask, RayHit* hit = nullptr,
                  QueryTriggers triggers = QueryTriggers::Hit) const;
    // Bodies whose shape touches the sphere, appended to `out` in a stable order (creation order).
    int overlapSphere(Vec3 center, float radius, uint32_t mask, std::vector<BodyId>& out,
                      QueryTriggers triggers = QueryTriggers::Hit) const;
    bool checkSphere(Vec3 center, float radius, uint32_t mask, QueryTriggers triggers = QueryTriggers::Hit) const;
    // Several short rays from about one place share one walk of the broadphase: `gatherBox` appends
    // the bodies on `mask` whose boxes touch the box lo..hi, and `raycastAmong` answers a ray from
    // those alone, as raycast answers it when the ray stays inside that box and the world has not
    // changed since (revision()).
    int gatherBox(Vec3 lo, Vec3 hi, uint32_t mask, std::vector<BodyId>& out,
                  QueryTriggers triggers = QueryTriggers::Hit) const;
    bool raycastAmong(const std::vector<BodyId>& bodies, Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask,
                      RayHit* hit, QueryTriggers triggers = QueryTriggers::Hit) const;

    // An upright capsule (total `height`, Y axis; with `flatEnds` a cylinder) or, with height 0, a
    // sphere, swept from `from` to `to` (centres). The first body on `mask` it meets, trigger
    // volumes and `ignore` left out; the hit's distance is how far the centre got. Bullet's convex
    // sweep, one query.
    bool sweep(Vec3 from, Vec3 to, float radius, float height, uint32_t mask, BodyId ignore, RayHit* hit,
               bool flatEnds = false) const;
    // How deep the same shape at `center` sits in the solid bodies on `mask` (trigger volumes and
    // `ignore` left out): each body's deepest contact, its normal pointing out of the body. Appends.
    int penetrations(Vec3 center, float radius, float height, uint32_t mask, BodyId ignore,
                     std::vector<RayHit>& out, bool flatEnds = false) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nr::phys
