#pragma once
// The player's body: a kinematic capsule (CharacterController) moved by a character motor.
//
// The motor walks the capsule over the physics world with Bullet's convex sweeps: the part of the
// capsule above the step height is swept along the move and slides along the walls it meets (a
// contact test first pushes it out of anything that moved into it); a ball of the feet's width
// dropped from the middle stands it on walkable ground, climbs and descends steps up to
// `stepOffset`; it falls with `gravity` and jumps when asked. Standing still while nothing near it
// changes, it queries nothing. Speeds are the largest in each
// direction of the object's own frame; a move between them follows an ellipse (so diagonal
// walking is neither faster nor slower than the two speeds it mixes). The controller sets the
// wish for this frame; the kit's system moves every motor once a frame after the per-frame hooks,
// so that behaviours may change speeds or control in their own per-frame step first.
#include <vector>

#include "engine/scene/Registry.h"
#include "engine/physics/Physics.h"

namespace nr {

// A capsule collider the motor moves every frame. It is kinematic by itself, so trigger volumes
// notice the player without a rigid body. Its object's origin is normally the feet: give it a
// `center` of half its height.
class CharacterController : public CapsuleCollider {
    NR_TYPE(CharacterController)
public:
    phys::BodyKind ownKind() const override { return phys::BodyKind::Kinematic; }
};

// Something the last move touched: a wall it slid along or the ground it landed on.
struct ControllerHit {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
    Vec3 moveDirection;  // of the move that touched it (down for a landing)
};

class CharacterMotor : public Component {
    NR_TYPE(CharacterMotor)
public:
    bool canControl = true;          // false: the wish is ignored (gravity still acts)
    float maxForwardSpeed = 5;       // m/s
    float maxSidewaysSpeed = 4.5f;
    float maxBackwardsSpeed = 4;
    float maxGroundAcceleration = 30;  // m/s², how fast the speed follows the wish on the ground
    float maxAirAcceleration = 20;
    float gravity = 15;              // m/s²
    float maxFallSpeed = 20;
    float stepOffset = 0.35f;        // highest ledge walked up without a jump, metres
    float slopeLimit = 45;           // steepest walkable ground, degrees
    bool jumpEnabled = false;
    float jumpHeight = 1;            // metres above the take-off

    // Run time.
    bool grounded() const { return grounded_; }
    bool jumping() const { return jumping_; }
    Vec3 velocity() const { return velocity_; }
    Vec3 position() const { return object().position(); }
    float speed() const;  // horizontal, m/s
    // What the last move touched, each collider once (behaviours that push props read it).
    const std::vector<ControllerHit>& hits() const { return touched_; }

    // The wish for the next move: x sideways, y forward, each -1..1 (longer is cut to 1), in the
    // object's own frame; `speedScale` multiplies the maximum speeds (running).
    void setMoveWish(Vec2 wish, float speedScale = 1);
    void requestJump() { jumpRequest_ = true; }
    // The maximum speed along a direction of the object's own frame (x sideways, z forward).
    float maxSpeedInDirection(Vec3 localDir) const;

    // One move of `dt` seconds (the kit's system calls it once a frame).
    void step(float dt);
    // Puts the capsule at `p` (feet) with no speed, as a spawn or a teleport does.
    void teleport(Vec3 p);

    void onEnable() override;
    void onDisable() override;

private:
    struct Capsule { float radius, height; Vec3 centerOffset; };
    Capsule capsule() const;
    bool cast(Vec3 origin, Vec3 dir, float length, phys::RayHit& hit) const;
    float groundBelow(Vec3 center, const Capsule& c, float reach, phys::RayHit& ground) const;
    void touch(const phys::RayHit& hit, Vec3 moveDirection);
    void slideHorizontally(Vec3& center, Vec3 delta, const Capsule& c);
    bool pushOutOfWalls(Vec3& center, const Capsule& c);
    Capsule upper(const Capsule& c) const;
    phys::BodyId ownBody() const;

    Vec2 wish_;
    float speedScale_ = 1;
    bool jumpRequest_ = false;
    bool grounded_ = false;
    bool jumping_ = false;
    Vec3 velocity_;
    Vec3 moveDir_;
    // Standing still: where the last step left the capsule and the world's revision then. While
    // the capsule stays, nothing is asked and nothing changes near it (the world's changes since
    // that revision all lie elsewhere), a step would find the same answer, so it is skipped.
    bool resting_ = false;
    Vec3 restCenter_;
    float restRadius_ = 0, restHeight_ = 0;
    uint64_t restRevision_ = 0;
    mutable std::vector<phys::RayHit> hits_;  // reused by every probe
    std::vector<ControllerHit> touched_;
};

}  // namespace nr
