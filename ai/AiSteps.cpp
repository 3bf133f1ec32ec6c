/*
 * Enemy step code calls these free functions to drive clips, sounds, turning, path checks,
 * effects, ragdolls and shots. They work on the objects and components passed in and keep nothing
 * between calls, except for the type table in behaviourOf. Missing clips, sources and templates
 * are tolerated: the helper does nothing or returns null, false or zero. Clips go by name, so one
 * has to be on the player, usually through prepareClip, before the fade helpers can start it.
 * Points for walking count only if the navigation mesh gives a complete path to them.
 */
#include "ai/AiSteps.h"

#include <cmath>

#include "ai/Projectile.h"
#include "engine/scene/Pool.h"
#include "engine/core/Random.h"
#include "engine/physics/SkeletonRagdoll.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

namespace nr::ai {

// [SECTION] clips --------------------------------------------------------------------------------
static const std::string& nameOf(const ClipRef& c) { return c->clipName(); }

// Null when the object is gone or has no player. The clip helpers below accept that null, so
// callers can pass the result straight on.
Animation* modelPlayer(const ObjectRef& bot) {
    Object* b = bot.get();
    return b ? b->get<Animation>() : nullptr;
}

void prepareClip(Animation* a, const ClipRef& c, WrapMode wrap, float speed) {
    if (!a || !c || !c->clip) return;
    // Wrap mode and speed are stored per clip name, so the clip is added first. Calling this again
    // adds nothing twice but does overwrite both settings.
    if (!a->hasClip(nameOf(c))) a->addClip(c);
    a->setClipWrapMode(nameOf(c), wrap);
    a->setSpeed(nameOf(c), speed);
}

void prepareClips(Animation* a, const ClipList& list, WrapMode wrap, float speed) {
    for (const ClipRef& c : list) prepareClip(a, c, wrap, speed);
}

void crossFade(Animation* a, const ClipRef& c, float t) {
    if (a && c && c->clip) a->crossFade(nameOf(c), t);
}

void crossFadeQueued(Animation* a, const ClipRef& c, float t) {
    if (a && c && c->clip) a->crossFadeQueued(nameOf(c), t);
}

// The upper bound of the integer range is exclusive, so three clips give 0, 1 or 2. The index is
// stored even if that entry turns out to be unusable; an empty list leaves `chosen` as it was.
void playRandom(Animation* a, const ClipList& list, float t, int* chosen) {
    if (list.empty()) return;
    int i = random().range(0, int(list.size()));
    if (chosen) *chosen = i;
    crossFade(a, list[size_t(i)], t);
}

void queueRandom(Animation* a, const ClipList& list, float t) {
    if (list.empty()) return;
    crossFadeQueued(a, list[size_t(random().range(0, int(list.size())))], t);
}

bool playing(const Animation* a, const ClipRef& c) { return a && c && c->clip && a->isPlaying(nameOf(c)); }

// An index of -1, or one past the end, counts as not playing, so a caller may hold -1 until
// playRandom has chosen.
bool playing(const Animation* a, const ClipList& list, int index) {
    return index >= 0 && size_t(index) < list.size() && playing(a, list[size_t(index)]);
}

void stopClip(Animation* a, const ClipRef& c) {
    if (a && c && c->clip) a->stop(nameOf(c));
}

float clipLength(const ClipRef& c) { return c ? c->length() : 0.0f; }

// [SECTION] sounds -------------------------------------------------------------------------------
void oneShot(AudioSource* s, const SoundRef& c, float volume) {
    if (s && c) s->playOneShot(c, volume);
}

void setAndPlay(AudioSource* s, const SoundRef& c, bool loop, float volume) {
    if (!s || !c) return;
    s->setClip(c);
    s->loop = loop;
    s->volume = volume;
    s->play();
}

// Safe to repeat every frame: unlike setAndPlay, it calls play only if the source is idle once the
// clip is set. Loop and volume are updated either way.
void playUnlessPlaying(AudioSource* s, const SoundRef& c, float volume, bool loop) {
    if (!s || !c) return;
    s->loop = loop;
    s->setClip(c);
    s->volume = volume;
    if (!s->isPlaying()) s->play();
}

void loopOff(AudioSource* s) {
    if (s) s->loop = false;
}

void stopSound(AudioSource* s) {
    if (s) s->stop();
}

// Tells which clip is assigned, not whether it is sounding.
bool isClip(const AudioSource* s, const SoundRef& c) { return s && c && s->clip == c; }

// [SECTION] movement -----------------------------------------------------------------------------
float turnToward(Object& self, Vec3 p, float lookAtSpeed, float dt) {
    // Turns a share dt * lookAtSpeed of the way and returns the degrees still left after the turn.
    // With a target 90 degrees to the side, dt 0.02 and speed 5, the share is 0.1: it turns 9 and
    // returns 81. Height counts too, so the object can pitch.
    Vec3 d = p - self.position();
    if (d.lengthSq() < 1e-12f) return 0;
    Quat want = Quat::lookRotation(d, Vec3::up());
    self.setRotation(slerp(self.rotation(), want, dt * lookAtSpeed));
    Vec3 f = self.forward();
    float lens = d.length() * f.length();
    if (lens < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    float c = clamp(dot(d, f) / lens, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
}

void haltAndLevel(Object& self, NavMeshAgent* nav) {
    if (nav) nav->stop();
    // Keeping only y and w leaves the heading and drops tilt; the shortened quaternion must then
    // be normalized again.
    Quat q = self.rotation();
    self.setRotation(Quat(0, q.y, 0, q.w).normalized());
}

void faceFlat(Object& self, Vec3 p) {
    Vec3 d = p - self.position();
    d.y = 0;
    if (d.lengthSq() > 1e-8f) self.setRotation(Quat::lookRotation(d, Vec3::up()));
}

bool reachable(Vec3 from, Vec3 to) { return Navigation::calculatePath(from, to, 1) == NavPathStatus::Complete; }

// Picks from a square, not a circle: with radius 10 a corner lies about 14.1 away. `point` is
// overwritten even when the result is false, so use it only on true.
bool wanderPoint(const Object& self, float radius, Vec3& point) {
    Vec3 p = self.position();
    point = {p.x + random().range(-1.0f, 1.0f) * radius, p.y, p.z + random().range(-1.0f, 1.0f) * radius};
    return reachable(p, point);
}

bool hears(const Ref<AudioSource>& own, const std::vector<Ref<AudioSource>>& below) {
    if (own && own->isPlaying()) return true;
    for (size_t i = 0; i < below.size(); ++i)
        if (AudioSource* s = below[i].get(); s && s->isPlaying()) return true;
    return false;
}

// Offsets are in the object's own space, so {0, -1} with d = 5 is 5 units behind it, and diagonals
// reach about 7.1 before scaling. On failure `point` keeps its old value.
bool retreatPoint(const Object& self, float d, Vec3& point) {
    static constexpr float kOffsets[7][2] = {{0, -1}, {-1, 0}, {1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int attempt = 0; attempt < kRetreatAttempts; ++attempt) {
        int k = random().range(0, 8);
        // The eighth draw, k = 7, retries the point the caller passed in, so `point` must hold a
        // usable position before the call.
        Vec3 p = k < 7 ? self.transformPoint({kOffsets[k][0] * d, 0, kOffsets[k][1] * d}) : point;
        if (reachable(self.position(), p)) {
            point = p;
            return true;
        }
    }
    return false;
}

// [SECTION] effects ------------------------------------------------------------------------------
bool groundBelow(Vec3 p, RaycastHit& hit) { return Physics::raycast(p, {0, -1, 0}, &hit, 1.0f); }

Object* spawnHitEffect(Object& self, const TemplateRef& fx, const NavMeshAgent* nav) {
    if (!fx) return nullptr;
    RaycastHit hit;
    if (!groundBelow(self.position(), hit)) return nullptr;
    // Lifts the effect half the agent's height above the ground: a height of 2 gives 1, the same
    // as having no agent.
    float half = nav ? nav->height * 0.5f : 1.0f;
    return instantiateKept(self.scene(), fx, hit.point + Vec3{0, half, 0}, self.rotation());
}

Object* spawnBloodDecal(Object& self, const TemplateRef& decal) {
    if (!decal) return nullptr;
    RaycastHit hit;
    if (!groundBelow(self.position(), hit)) return nullptr;
    // The rotation that takes the up axis onto the normal.
    Vec3 n = hit.normal.normalized();
    Vec3 axis = cross(Vec3::up(), n);
    float angle = std::acos(clamp(dot(Vec3::up(), n), -1.0f, 1.0f)) * 57.29578f;
    // On level ground the cross product is zero and gives no axis, so no rotation is applied. A 45
    // degree slope gives a usable axis and an angle of 45.
    Quat q = axis.lengthSq() > 1e-10f ? Quat::axisAngle(axis.normalized(), angle) : Quat::identity();
    // The small lift keeps the decal from flickering against the surface.
    return self.scene().instantiate(*decal.get(), hit.point + Vec3{0, 0.05f, 0}, q);
}

void muzzleCleanup(ObjectRef& fx) {
    Object* o = fx.get();
    if (o && !o->get<ParticleSystem>()) putAway(*o);
}

// Meant to be called repeatedly: looping stops at once, but the object is put away only when no
// particle is left alive. False means the object itself has no particle system, so the caller must
// deal with it otherwise.
bool fadeParticles(Object& fx) {
    if (!fx.get<ParticleSystem>()) return false;
    ParticleSystem::setLoopInChildren(fx, false);
    if (!ParticleSystem::aliveInChildren(fx)) putAway(fx);
    return true;
}

namespace {
// The pose the dead body was in, so that its ragdoll falls from there rather than from the
// figure's rest pose: each named object below `to` takes the local pose of the same path below
// `from`.
void copyPose(const Object& from, Object& to) {
    // A child with no namesake keeps its rest pose, and so does everything below it. The root and
    // all scales are left alone.
    for (Object* c : to.children()) {
        if (Object* f = from.findChild(c->name())) {
            c->setLocalPosition(f->localPosition());
            c->setLocalRotation(f->localRotation());
            copyPose(*f, *c);
        }
    }
}
}  // namespace

Object* spawnRagdoll(Object& self, const TemplateRef& ragdoll, const AnimationClipPtr& clip, float blend) {
    if (!ragdoll) return nullptr;
    Object* r = self.scene().instantiate(*ragdoll.get(), self.position(), self.rotation());
    if (!r) return nullptr;
    r->setLocalScale(self.localScale());
    // A figure ragdoll (the figure's own skeleton) starts in the pose of the enemy's figure.
    auto* limbs = r->get<SkeletonRagdoll>();
    if (limbs)
        if (Animation* model = modelPlayer(self.children().empty() ? ObjectRef() : ObjectRef(self.children()[0])))
            copyPose(model->object(), *r);
    if (clip) {
        Animation* a = r->get<Animation>();
        if (!a) a = r->add<Animation>();
        a->animatePhysics = true;
        // A fixed name lets the fade find the clip whatever its own name is.
        a->addClip(clip, "DeathAnimation");
        a->crossFade("DeathAnimation", blend);
    }
    // It plays its death clip through, then falls; without one it falls at once.
    if (limbs) limbs->GoLimpAfter(clip ? clip->length : 0);
    return r;
}

// [SECTION] projectiles --------------------------------------------------------------------------
Object* fireProjectile(Object& shooter, const Shot& s) {
    // The optional decal, impact effect and impact sound are written only when the shot supplies
    // them; otherwise the projectile keeps the values it already has.
    if (!s.prefab || !s.origin) return nullptr;
    Object* pro = instantiateKept(shooter.scene(), s.prefab, s.origin->position(), s.origin->rotation());
    if (!pro) return nullptr;
    auto* p = pro->get<Projectile>();
    if (!p) p = pro->add<Projectile>();
    auto* body = pro->get<Rigidbody>();
    if (!body) body = pro->add<Rigidbody>();
    // Without this the shot could hit the shooter's own colliders as it leaves the origin.
    if (Collider* pc = pro->get<Collider>())
        shooter.forEach<Collider>([pc](Collider& mine) { Physics::ignoreCollision(&mine, pc); });
    body->useGravity = false;
    p->playerTarget = s.playerTarget;
    p->damage = s.damage;
    p->destructionTime = s.lifetime;
    p->damageMethodName = s.damageMethodName;
    if (s.decal) {
        p->projectileDecal = s.decal;
        p->decalsDestructionTime = s.decalLifetime;
    }
    if (s.impactFx) {
        p->projectileImpactFx = s.impactFx;
        p->ImpactFxDestructionTime = s.impactFxLifetime;
    }
    if (s.impactSfx) p->projectileImpactSfx = s.impactSfx;
    if (Object* o = s.opponent) {
        // The opponent's height is its body's middle. The player's object stands on its feet, and
        // measured there every shot would turn down and strike the floor before it.
        Vec3 at = o->position();
        if (Collider* c = o->get<Collider>(); c && c->enabled() && !c->isTrigger) at = c->bounds().center();
        float h = pro->position().y, oh = at.y;
        // Re-aims only when the heights differ a lot. From a muzzle at 1.5, that means a target
        // above 1.95 or below 0.75; in between, the shot keeps the origin's direction.
        if (h * 1.3f < oh || h > oh * 2) pro->lookAt(at);
    }
    // Set last, because lookAt may have changed the forward direction.
    body->setVelocity(pro->forward() * s.velocity);
    return pro;
}

// [SECTION] look-ups -----------------------------------------------------------------------------
Component* behaviourOf(Object* o, const char* typeName) {
    // Entries match by pointer, not by text, so `typeName` must outlive the table, as a literal
    // does. Nothing locks the table, so calls belong on one thread.
    if (!o) return nullptr;
    // The names are the callers' literals: each is looked up by name once, not on every frame
    // (a look-up by name builds a key, and an enemy asks about its opponent every frame).
    struct Known { const char* name; const TypeInfo* type; };
    static Known known[8];
    static int count = 0;
    const TypeInfo* t = nullptr;
    int i = 0;
    while (i < count && known[i].name != typeName) ++i;
    if (i < count) t = known[i].type;
    else {
        t = Registry::get().find(typeName);
        // A failed look-up is stored as well, so that name stays unknown. Once eight names are
        // held, further ones still work but are looked up on each call.
        if (count < 8) known[count++] = {typeName, t};
    }
    return t ? o->get(*t) : nullptr;
}

// An integer field is converted, so 3 gives 3.0; a missing component, an unreadable field or
// another kind gives the fallback.
float floatField(Component* c, const char* field, float fallback) {
    Value v;
    if (!c || !readField(*c, field, v)) return fallback;
    return v.kind == Value::Kind::Float ? v.f : v.kind == Value::Kind::Int ? float(v.i) : fallback;
}

}  // namespace nr::ai
