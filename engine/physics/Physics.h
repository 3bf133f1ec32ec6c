#pragma once
// Physics as game code sees it: collider and rigid body components, joints for ragdolls, collision
// reports, and the static queries (ray casts, line casts, sphere overlaps, layers).
//
// Index
//   [COLLIDERS]   Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider
//   [RIGIDBODY]   Rigidbody
//   [JOINTS]      HingeJoint, CharacterJoint
//   [REPORTS]     Collision, ContactPoint, RaycastHit
//   [QUERIES]     Physics::raycast / linecast / overlapSphere / ignoreCollision / layers
//
// A collider is one physics body. Without a Rigidbody on its object it is static: it follows its
// object when that moves but is never pushed. With one, the Rigidbody drives the object.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"

namespace nr {

class Rigidbody;
class PhysicsSystem;

// ============================================================================================
// [COLLIDERS]

class Collider : public Component {
    NR_TYPE(Collider)
public:
    bool isTrigger = false;
    Vec3 center;  // in the object's frame, scaled with it

    // World box of the collider and the point of it nearest p (p itself when inside).
    Bounds bounds() const;
    Vec3 closestPointOnBounds(Vec3 p) const;
    Rigidbody* attachedRigidbody() const;
    // None while the object is hidden: its body waits out of the world (see PhysicsWorld::park).
    phys::BodyId body() const { return parked_ ? phys::BodyId{} : body_; }
    bool simulated() const { return body() && applied_.kind == phys::BodyKind::Dynamic; }

    // The shape in world units for the object's current scale.
    virtual phys::ShapeDef shape(Vec3 lossyScale) const = 0;
    // Colliders moved by their owner every frame (the player's controller) say Kinematic, so that
    // they enter trigger volumes without a Rigidbody.
    virtual phys::BodyKind ownKind() const { return phys::BodyKind::Static; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    phys::BodyId body_;
    // What the body was last built from, to notice scripts changing fields.
    struct Applied {
        phys::BodyKind kind = phys::BodyKind::Static;
        bool trigger = false;
        int layer = 0;
        Vec3 scale{1, 1, 1};
        Vec3 center;
        float shapeKey[5] = {};
        Vec3 pos;
        Quat rot;
        // The body's pose as the simulation last gave it, so that a resting body is not written back.
        bool simValid = false;
        Vec3 simPos;
        Quat simRot;
    } applied_;
    bool listed_ = false;
    bool parked_ = false;
};

class BoxCollider : public Collider {
    NR_TYPE(BoxCollider)
public:
    Vec3 size{1, 1, 1};
    phys::ShapeDef shape(Vec3 s) const override;
};

class SphereCollider : public Collider {
    NR_TYPE(SphereCollider)
public:
    float radius = 0.5f;
    phys::ShapeDef shape(Vec3 s) const override;
};

class CapsuleCollider : public Collider {
    NR_TYPE(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 X, 1 Y, 2 Z
    phys::ShapeDef shape(Vec3 s) const override;
};

// A triangle mesh: one of the engine's primitives by name ("Cube", "Plane", "Quad", "Sphere",
// "Capsule", "Cylinder"), or a mesh asset that the render side loads through meshLoader.
class MeshCollider : public Collider {
    NR_TYPE(MeshCollider)
public:
    std::string mesh = "Cube";
    bool convex = false;
    phys::ShapeDef shape(Vec3 s) const override;

    using Loader = std::shared_ptr<const phys::TriMesh> (*)(std::string_view name, std::string& error);
    static Loader meshLoader;  // set by the asset side; without it only primitives are known
    static std::shared_ptr<const phys::TriMesh> primitive(std::string_view name);
};

// ============================================================================================
// [RIGIDBODY]

class Rigidbody : public Component {
    NR_TYPE(Rigidbody)
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    float maxAngularVelocity = 7.0f;
    int constraints = 0;  // phys::Constraint flags: 2 4 8 freeze position X Y Z, 16 32 64 rotation

    Vec3 velocity() const;
    void onReuse() override;  // a kept object starts at rest
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // rad/s
    void setAngularVelocity(Vec3 w);
    void addForce(Vec3 f, phys::ForceMode mode = phys::ForceMode::Force);
    void addRelativeForce(Vec3 f, phys::ForceMode mode = phys::ForceMode::Force);
    void addTorque(Vec3 t, phys::ForceMode mode = phys::ForceMode::Force);
    void addRelativeTorque(Vec3 t, phys::ForceMode mode = phys::ForceMode::Force);
    void addForceAtPosition(Vec3 f, Vec3 worldPoint, phys::ForceMode mode = phys::ForceMode::Force);
    bool isSleeping() const;
    void wakeUp();

    // Operations for scene data and scripts (default force mode).
    void AddForce(Vec3 f) { addForce(f); }
    void AddRelativeForce(Vec3 f) { addRelativeForce(f); }
    void AddTorque(Vec3 t) { addTorque(t); }
    void AddRelativeTorque(Vec3 t) { addRelativeTorque(t); }
    void SetVelocity(Vec3 v) { setVelocity(v); }

    void onEnable() override;
    void onDisable() override;

    Collider* mainCollider() const;  // the collider whose body this drives

private:
    friend class PhysicsSystem;
    friend class Collider;
    // Values set before the body exists land on it when it is made.
    Vec3 pendingVelocity_, pendingAngular_;
    struct Applied {
        float mass = 0, drag = -1, angularDrag = -1, maxAngular = -1;
        bool useGravity = true;
        int constraints = -1;
    } applied_;
};

// ============================================================================================
// [JOINTS]
// Join this object's Rigidbody to connectedBody's (or to the world when unset). Anchor and axis are
// in this object's frame. Ragdolls are templates of limbs joined this way; copied into a scene they
// fall at once.

class HingeJoint : public Component {
    NR_TYPE(HingeJoint)
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor;
    Vec3 axis{1, 0, 0};
    bool useLimits = false;
    float minLimit = -45, maxLimit = 45;  // degrees
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    phys::JointId joint_;
};

class CharacterJoint : public Component {
    NR_TYPE(CharacterJoint)
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor;
    Vec3 axis{1, 0, 0};         // twist axis
    float swingLimit1 = 40;     // degrees
    float swingLimit2 = 40;
    float twistLimit = 20;
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    phys::JointId joint_;
};

// ============================================================================================
// [REPORTS]

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // from the other collider toward this one
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What onCollisionEnter receives: the other side, seen from the behaviour's object.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Object* gameObject = nullptr;    // its object
    Rigidbody* rigidbody = nullptr;  // its rigid body, if any
    Vec3 relativeVelocity;           // this object's velocity minus the other's, at impact
    int contactCount = 0;
    ContactPoint contacts[phys::kMaxReportedContacts];
    const ContactPoint& contact(int i) const { return contacts[i]; }
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Object* gameObject() const { return collider ? &collider->object() : nullptr; }
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

// ============================================================================================
// [QUERIES]

namespace Physics {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr uint32_t kDefaultLayers = phys::kDefaultRaycastLayers;
constexpr uint32_t kAllLayers = phys::kAllLayers;

// Queries see trigger volumes, like colliders; disabled colliders and inactive objects are not there.
bool raycast(Vec3 origin, Vec3 direction, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
             uint32_t mask = kDefaultLayers);
bool raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = kInfinity, uint32_t mask = kDefaultLayers);
// True when something on `mask` lies on the segment; the sight test.
bool linecast(Vec3 from, Vec3 to, uint32_t mask = kDefaultLayers, RaycastHit* hit = nullptr);
// Colliders touching the sphere, in a stable order. Appends to `out`, returns how many.
int overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t mask = kAllLayers);
std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t mask = kAllLayers);
bool checkSphere(Vec3 center, float radius, uint32_t mask = kAllLayers);
// Short rays cast from about one place within one step (a spider's probes) share one look-up of
// what is near: `gather` takes the colliders whose boxes touch the box around `center`, then
// `raycast` answers each ray from them exactly as Physics::raycast would. A ray that leaves the
// box, asks for other layers, or comes after the world changed is cast as usual.
class RayNeighbourhood {
public:
    void gather(Vec3 center, float radius, uint32_t mask = kDefaultLayers);
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                 uint32_t mask = kDefaultLayers) const;
    int gathered() const { return int(bodies_.size()); }
    // Room for that many bodies now (an owner made ahead of its first frame, a hidden spider).
    void reserve(size_t bodies) { bodies_.reserve(bodies); }

private:
    bool answers(Vec3 origin, Vec3 end, uint32_t mask) const;
    std::vector<phys::BodyId> bodies_;
    Vec3 lo_, hi_;
    uint32_t mask_ = 0;
    const phys::PhysicsWorld* world_ = nullptr;
    uint64_t revision_ = 0;
};
void ignoreCollision(Collider* a, Collider* b, bool ignore = true);
bool layersCollide(int a, int b);
void setLayersCollide(int a, int b, bool collide);
int nameToLayer(std::string_view name);  // -1 when no layer bears the name
std::string_view layerToName(int layer);
Vec3 gravity();
void setGravity(Vec3 g);
// The world itself, for engine code (benchmarks, tools).
phys::PhysicsWorld* world();
}  // namespace Physics

}  // namespace nr
