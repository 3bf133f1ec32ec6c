#include "engine/kit/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/System.h"
#include "engine/scene/Scene.h"

// [INDEX] registration · the kit's system · wish and speeds · the move · probes

namespace nr {

NR_REGISTER(CharacterController, "CapsuleCollider")

NR_REGISTER(CharacterMotor, "Component",
    NR_FIELD(canControl),
    NR_FIELD(maxForwardSpeed), NR_FIELD(maxSidewaysSpeed), NR_FIELD(maxBackwardsSpeed),
    NR_FIELD(maxGroundAcceleration), NR_FIELD(maxAirAcceleration),
    NR_FIELD(gravity), NR_FIELD(maxFallSpeed),
    NR_FIELD(stepOffset), NR_FIELD(slopeLimit),
    NR_FIELD(jumpEnabled), NR_FIELD(jumpHeight),
    NR_PROP("grounded", grounded), NR_PROP("jumping", jumping),
    NR_PROP("velocity", velocity), NR_PROP("position", position), NR_PROP("speed", speed),
    NR_OP(requestJump))

// [SECTION] the kit's system ---------------------------------------------------------------------
// Moves every enabled motor once a frame, after the per-frame hooks and the sequences (frame step
// 7), in the order the motors were enabled.
class KitSystem : public System {
public:
    const char* name() const override { return "kit"; }
    int order() const override { return -50; }  // before animation and audio read the poses

    void add(CharacterMotor* m) { motors_.push_back(m->handle()); }
    void remove(CharacterMotor* m) { std::erase(motors_, m->handle()); }

    void advance(float dt) override {
        if (dt <= 0 || motors_.empty()) return;
        // A motor's move runs no game code, but copy anyway: cheap and safe against re-entry.
        scratch_.assign(motors_.begin(), motors_.end());
        for (Handle h : scratch_)
            if (auto* m = static_cast<CharacterMotor*>(HandleTable::lookup(h)); m && m->isActiveAndEnabled()) m->step(dt);
    }
    void sceneClosing(Scene&) override { motors_.clear(); }

private:
    std::vector<Handle> motors_, scratch_;
};

NR_SYSTEM(KitSystem)

static KitSystem* kitSystem() { return Engine::exists() ? Engine::current().system<KitSystem>() : nullptr; }

void CharacterMotor::onEnable() {
    if (auto* k = kitSystem()) k->add(this);
    hits_.reserve(16);
    touched_.reserve(8);
}

void CharacterMotor::onDisable() {
    if (auto* k = kitSystem()) k->remove(this);
    velocity_ = {};
    grounded_ = jumping_ = false;
    resting_ = false;
}

// [SECTION] wish and speeds ----------------------------------------------------------------------
void CharacterMotor::setMoveWish(Vec2 w, float scale) {
    if (!std::isfinite(w.x) || !std::isfinite(w.y)) w = {};
    float l = w.length();
    if (l > 1) w = w * (1 / l);
    wish_ = w;
    speedScale_ = std::isfinite(scale) && scale > 0 ? scale : 1;
}

float CharacterMotor::maxSpeedInDirection(Vec3 d) const {
    if (d.x == 0 && d.z == 0) return 0;
    float side = std::max(maxSidewaysSpeed, 1e-4f);
    float along = d.z > 0 ? maxForwardSpeed : maxBackwardsSpeed;
    // The speeds are the half-axes of an ellipse; the direction's speed is where it meets it.
    float k = along / side;
    Vec3 t = Vec3{d.x, 0, d.z / std::max(k, 1e-4f)}.normalized();
    return Vec3{t.x, 0, t.z * k}.length() * side;
}

float CharacterMotor::speed() const { return Vec3{velocity_.x, 0, velocity_.z}.length(); }

void CharacterMotor::teleport(Vec3 p) {
    resting_ = false;
    object().setPosition(p);
    velocity_ = {};
    grounded_ = jumping_ = false;
}

// [SECTION] the move -----------------------------------------------------------------------------
static constexpr float kSkin = 0.01f;
// How far around its capsule a resting motor watches for changes (more than its probes reach).
static constexpr float kNear = 0.1f;

CharacterMotor::Capsule CharacterMotor::capsule() const {
    Vec3 s = object().lossyScale();
    if (auto* cc = object().get<CapsuleCollider>()) {
        float r = cc->radius * std::max(std::fabs(s.x), std::fabs(s.z));
        float h = std::max(cc->height * std::fabs(s.y), 2 * r);
        return {std::max(r, 0.01f), h, cc->center * s};
    }
    return {0.4f, 1.8f, Vec3{0, 0.9f, 0}};
}

void CharacterMotor::step(float dt) {
    if (!(dt > 0)) return;
    const Capsule c = capsule();
    Object& o = object();
    const Quat rot = o.rotation();
    Vec3 center = o.position() + rot * c.centerOffset;
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) return;
    phys::PhysicsWorld* world = Physics::world();
    const bool wishes = canControl && (wish_.x != 0 || wish_.y != 0);
    if (resting_ && !wishes && !jumpRequest_ && world && center == restCenter_ && c.radius == restRadius_ &&
        c.height == restHeight_) {
        // Standing where the last step left it: a step would find the same answer unless something
        // changed where its probes look (the capsule, and below it as far as a step down).
        const float half = c.height * 0.5f, side = c.radius + kNear;
        if (world->revision() == restRevision_ ||
            !world->changedNear(center - Vec3{side, half + std::max(stepOffset, kSkin) + kNear, side},
                                center + Vec3{side, half + kNear, side}, restRevision_)) {
            restRevision_ = world->revision();
            touched_.clear();
            return;
        }
    }
    resting_ = false;

    // Horizontal speed follows the wish within the acceleration.
    Vec3 desired;
    if (canControl && (wish_.x != 0 || wish_.y != 0)) {
        Vec3 local{wish_.x, 0, wish_.y};
        float amount = local.length();
        Vec3 dir = local / amount;
        Vec3 world = rot * (dir * (maxSpeedInDirection(dir) * speedScale_ * amount));
        desired = {world.x, 0, world.z};
    }
    Vec3 hv{velocity_.x, 0, velocity_.z};
    float accel = grounded_ ? maxGroundAcceleration : maxAirAcceleration;
    Vec3 diff = desired - hv;
    float maxDelta = accel * dt;
    if (accel > 0 && diff.length() > maxDelta) diff = diff.normalized() * maxDelta;
    hv += diff;
    float vy = velocity_.y;

    if (jumpRequest_ && canControl && jumpEnabled && grounded_ && jumpHeight > 0 && gravity > 0) {
        vy = std::sqrt(2 * gravity * jumpHeight);
        grounded_ = false;
        jumping_ = true;
    }
    jumpRequest_ = false;
    if (!grounded_) vy = std::max(vy - gravity * dt, -std::fabs(maxFallSpeed));

    const Vec3 before = center;
    touched_.clear();
    moveDir_ = Vec3{hv.x, vy, hv.z}.normalized();
    slideHorizontally(center, hv * dt, c);

    // Ground: stand on it, follow it down steps while grounded, land on it when falling.
    const float half = c.height * 0.5f;
    float feet = center.y - half;
    float drop = std::max(0.0f, -vy * dt);
    float snap = grounded_ ? stepOffset : kSkin;
    phys::RayHit ground;
    float g = groundBelow(center, c, half + snap + drop + kSkin, ground);
    bool landed = false;
    if (vy <= 0 && std::isfinite(g) && g <= feet + std::max(stepOffset, kSkin) + kSkin && feet + vy * dt <= g + snap) {
        center.y = g + half;
        if (!grounded_) touch(ground, -Vec3::up());
        vy = 0;
        landed = true;
    } else if (vy > 0) {
        phys::RayHit hit;
        if (cast(center, Vec3::up(), half + vy * dt, hit)) {
            center.y = hit.point.y - half - kSkin;
            vy = 0;
        } else {
            center.y += vy * dt;
        }
    } else {
        center.y += vy * dt;
    }
    grounded_ = landed;
    if (landed) jumping_ = false;

    o.setPosition(center - rot * c.centerOffset);
    velocity_ = {(center.x - before.x) / dt, vy, (center.z - before.z) / dt};
    if (landed && touched_.empty() && center == before && world) {
        resting_ = true;
        restCenter_ = o.position() + rot * c.centerOffset;
        restRadius_ = c.radius;
        restHeight_ = c.height;
        restRevision_ = world->revision();
    }
}

// The capsule's part above the step height, as an upright cylinder: what walls stop, with a flat
// bottom so that a ledge is a wall exactly when it rises above the step height. Lower ledges are
// the ground probe's to climb, as stairs are.
CharacterMotor::Capsule CharacterMotor::upper(const Capsule& c) const {
    float lift = std::clamp(stepOffset + 0.05f, 0.0f, std::max(0.0f, c.height - 2 * c.radius));
    return {c.radius, c.height - lift, Vec3{0, lift * 0.5f, 0}};
}

void CharacterMotor::slideHorizontally(Vec3& center, Vec3 delta, const Capsule& c) {
    phys::PhysicsWorld* w = Physics::world();
    if (!w) {
        center += delta;
        return;
    }
    const Capsule u = upper(c);
    const uint32_t mask = w->collisionMask(object().layer());
    const phys::BodyId self = ownBody();
    // Out of anything that moved into the capsule since the last step (a door swinging shut).
    for (int k = 0; k < 3 && pushOutOfWalls(center, c); ++k) {}
    // Collide and slide: sweep the whole remaining move, stop a skin short of what it meets, and
    // go on with what is left of the move along that wall.
    Vec3 remaining{delta.x, 0, delta.z};
    for (int i = 0; i < 4; ++i) {
        float len = remaining.length();
        if (len < 1e-6f) break;
        Vec3 dir = remaining / len;
        phys::RayHit hit;
        Vec3 from = center + u.centerOffset;
        if (!w->sweep(from, from + remaining, u.radius, u.height, mask, self, &hit, true)) {
            center += remaining;
            break;
        }
        float advance = std::max(0.0f, hit.distance - kSkin);
        center += dir * advance;
        Vec3 nh = Vec3{hit.normal.x, 0, hit.normal.z}.normalized();
        if (nh.lengthSq() == 0) break;  // met from above or below: nothing to slide along
        touch(hit, moveDir_);
        remaining = dir * (len - advance);
        float into = dot(remaining, nh);
        if (into < 0) remaining -= nh * into;
    }
}

// [SECTION] probes -------------------------------------------------------------------------------
bool CharacterMotor::cast(Vec3 origin, Vec3 dir, float length, phys::RayHit& hit) const {
    phys::PhysicsWorld* w = Physics::world();
    if (!w || !(length > 0)) return false;
    hits_.clear();
    uint32_t mask = w->collisionMask(object().layer());
    if (!w->raycastAll(origin, dir, length, mask, hits_, phys::QueryTriggers::Ignore)) return false;
    for (const auto& h : hits_) {
        auto* col = static_cast<Collider*>(h.user);
        // The player's own colliders are not obstacles.
        if (col && &col->object() == &object()) continue;
        hit = h;
        return true;
    }
    return false;
}

void CharacterMotor::touch(const phys::RayHit& hit, Vec3 dir) {
    auto* col = static_cast<Collider*>(hit.user);
    if (!col) return;
    for (auto& t : touched_)
        if (t.collider.get() == col) return;
    touched_.push_back({Ref<Collider>(col), hit.point, hit.normal, dir});
}

phys::BodyId CharacterMotor::ownBody() const {
    Collider* c = object().get<CharacterController>();
    if (!c) c = object().get<Collider>();
    return c ? c->body() : phys::BodyId{};
}

float CharacterMotor::groundBelow(Vec3 center, const Capsule& c, float reach, phys::RayHit& ground) const {
    phys::PhysicsWorld* w = Physics::world();
    if (!w) return -INFINITY;
    const float cosLimit = std::cos(std::clamp(slopeLimit, 0.0f, 89.0f) * kDeg2Rad);
    // A ball of the feet's width dropped from the capsule's middle finds the highest ground under
    // the feet in one query.
    const float r = c.radius * 0.7f;
    phys::RayHit hit;
    if (!w->sweep(center, center - Vec3{0, reach - r, 0}, r, 0, w->collisionMask(object().layer()), ownBody(), &hit)) {
        return -INFINITY;
    }
    if (hit.normal.y >= cosLimit) {
        ground = hit;
        return hit.point.y;
    }
    // The ball met an edge (its normal leans): the surface there is read by a ray just past the
    // edge, away from the capsule's axis, and straight below the axis.
    Vec3 out = Vec3{hit.point.x - center.x, 0, hit.point.z - center.z};
    out = out.lengthSq() > 1e-12f ? out.normalized() * 0.01f : Vec3{};
    float best = -INFINITY;
    for (Vec3 at : {Vec3{hit.point.x, center.y, hit.point.z} + out, center}) {
        phys::RayHit h;
        if (!cast(at, -Vec3::up(), reach, h) || h.normal.y < cosLimit) continue;
        if (h.point.y > best) {
            best = h.point.y;
            ground = h;
        }
    }
    return best;
}

bool CharacterMotor::pushOutOfWalls(Vec3& center, const Capsule& c) {
    phys::PhysicsWorld* w = Physics::world();
    if (!w) return false;
    const Capsule u = upper(c);
    hits_.clear();
    if (!w->penetrations(center + u.centerOffset, u.radius, u.height, w->collisionMask(object().layer()), ownBody(), hits_, true))
        return false;
    // The deepest wall first; a step's top or a ramp (walkable) is the ground probe's.
    const float cosLimit = std::cos(std::clamp(slopeLimit, 0.0f, 89.0f) * kDeg2Rad);
    const phys::RayHit* worst = nullptr;
    Vec3 push;
    for (const phys::RayHit& h : hits_) {
        if (h.normal.y >= cosLimit) continue;
        // A simulated body inside the capsule is the simulation's to push out: it bounces off the
        // capsule and reports the contact. Stepping away from it instead would dodge every thrown
        // ball and shot before its contact could form.
        if (w->kind(h.body) == phys::BodyKind::Dynamic) continue;
        Vec3 nh = Vec3{h.normal.x, 0, h.normal.z};
        float l = nh.length();
        if (l < 1e-6f || h.distance < 1e-4f) continue;
        if (!worst || h.distance > worst->distance) {
            worst = &h;
            push = nh / l * (h.distance / l + kSkin);
        }
    }
    if (!worst) return false;
    center += push;
    touch(*worst, moveDir_);
    return true;
}

}  // namespace nr
