#include "engine/kit/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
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
    if (resting_ && !wishes && !jumpRequest_ && world && world->revision() == restRevision_ && center == restCenter_ &&
        c.radius == restRadius_ && c.height == restHeight_) {
        touched_.clear();
        return;  // standing where the last step left it, in an unchanged world: no probe needed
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

void CharacterMotor::slideHorizontally(Vec3& center, Vec3 delta, const Capsule& c) {
    float len = delta.length();
    // Sub-steps shorter than the radius: the axis never crosses a thin wall in one of them.
    int n = std::clamp(int(std::ceil(len / (c.radius * 0.5f))), 1, 32);
    Vec3 sub = delta / float(n);
    for (int i = 0; i < n; ++i) {
        center += sub;
        for (int k = 0; k < 3 && pushOutOfWalls(center, c); ++k) {}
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

float CharacterMotor::groundBelow(Vec3 center, const Capsule& c, float reach, phys::RayHit& ground) const {
    const float cosLimit = std::cos(std::clamp(slopeLimit, 0.0f, 89.0f) * kDeg2Rad);
    const float o = c.radius * 0.7f;
    const Vec3 probes[5] = {{0, 0, 0}, {o, 0, 0}, {-o, 0, 0}, {0, 0, o}, {0, 0, -o}};
    float best = -INFINITY;
    for (const Vec3& p : probes) {
        phys::RayHit hit;
        if (!cast(center + p, -Vec3::up(), reach, hit)) continue;
        if (hit.normal.y < cosLimit) continue;
        if (hit.point.y > best) {
            best = hit.point.y;
            ground = hit;
        }
    }
    return best;
}

bool CharacterMotor::pushOutOfWalls(Vec3& center, const Capsule& c) {
    static constexpr int kDirs = 8;
    static const float kReach = 1.0f / std::cos(kPi / kDirs);  // covers the gaps between the rays
    const float cosLimit = std::cos(std::clamp(slopeLimit, 0.0f, 89.0f) * kDeg2Rad);
    const float half = c.height * 0.5f;
    const float feet = center.y - half;
    const float top = center.y + half;
    float heights[3] = {std::min(feet + stepOffset + 0.05f, center.y), center.y, std::max(top - c.radius, center.y)};
    float worst = 1e-4f;
    Vec3 push;
    phys::RayHit wall;
    for (float y : heights) {
        for (int i = 0; i < kDirs; ++i) {
            float a = 2 * kPi * float(i) / kDirs;
            Vec3 u{std::sin(a), 0, std::cos(a)};
            phys::RayHit hit;
            if (!cast({center.x, y, center.z}, u, c.radius * kReach + kSkin, hit)) continue;
            if (hit.normal.y >= cosLimit) continue;  // a ramp or a step top: the ground probe's
            Vec3 nh = Vec3{hit.normal.x, 0, hit.normal.z}.normalized();
            if (nh.lengthSq() == 0) continue;
            float away = hit.distance * std::max(0.0f, -dot(u, nh));  // axis to the wall's plane
            float depth = c.radius - away;
            if (depth > worst) {
                worst = depth;
                push = nh * depth;
                wall = hit;
            }
        }
    }
    if (push.lengthSq() == 0) return false;
    center += push;
    touch(wall, moveDir_);
    return true;
}

}  // namespace nr
