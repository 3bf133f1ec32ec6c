/*
 * Runs a shot from launch to removal and times the decals it lays. A shot launches at its start,
 * first update or first collision, whichever comes first. A hit on the aimed player or an AI sends
 * the damage and removes the shot at once; a hit on scenery only starts the effects and sets flags
 * that the next update acts on. New decals wait in a per-scene list until some shot's update names
 * and parents them. Kept objects count down their own `dueAt_`, while others are handed to a
 * delayed destroy.
 */
#include "ai/Projectile.h"

#include "ai/AiSteps.h"

#include <cmath>
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Pool.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(Projectile, "GameBehaviour",
    NR_FIELD(ImpactFxDestructionTime), NR_FIELD(damage), NR_FIELD(damageMethodName), NR_FIELD(decalSwitch),
    NR_FIELD(decalsDestructionTime), NR_FIELD(destroySwitch), NR_FIELD(destructionTime), NR_FIELD(impact),
    NR_FIELD(impactFxSwitch), NR_FIELD(playSwitch), NR_FIELD(projectileDecal), NR_FIELD(projectileImpactFx),
    NR_FIELD(projectileImpactSfx))

NR_REGISTER(DecalsAutoDestruct, "GameBehaviour", NR_FIELD(destructionTime))

bool Projectile::carriesAi(Object& o) {
    // The AI types are matched by name. One that is not in this list is treated as scenery: it
    // gets a decal instead of "GotHit".
    static constexpr const char* kAi[] = {"AdvancedAiEnemy", "AdvancedAiCompanion", "AdvancedAiDefender",
                                          "AdvancedAiNpcAggressive", "AdvancedAiNpcPassive"};
    for (const char* t : kAi)
        if (ai::behaviourOf(&o, t)) return true;
    return false;
}

// [SECTION] projectile --------------------------------------------------------------------------
namespace {
// The decals' parent, found (or made) once, and the planes laid since the last frame of any
// projectile: a flying shot looks neither up by name every frame.
struct DecalState {
    ObjectRef decals;
    std::vector<ObjectRef> fresh;
};
}  // namespace

void Projectile::onStart() {
    if (!launched_) launch();
}

void Projectile::launch() {
    // Set first, so that start, update and collision between them launch the shot once.
    launched_ = true;
    if (projectileImpactSfx && !object().get<AudioSource>()) {
        auto* s = object().add<AudioSource>();
        s->playOnAwake = false;
        s->loop = false;
    }
    // A kept shot must outlive its flight to be fired again, so it gets a due time instead of a
    // destroy: launched at 12 s with 2.5, it ends at 14.5 s.
    if (isKept(object())) dueAt_ = frameTime().time + destructionTime;
    else destroy(&object(), destructionTime);
}

// These values repeat the header's initial ones, so a new field needs a line here too. A shooter's
// settings must be written after this call, or they are lost.
void Projectile::onReuse() {
    ImpactFxDestructionTime = 2;
    damage = 0;
    damageMethodName.clear();
    decalSwitch = false;
    decalsDestructionTime = 10;
    destroySwitch = false;
    destructionTime = 2.5f;
    impact = nullptr;
    impactFxSwitch = false;
    playSwitch = false;
    playerTarget = nullptr;
    projectileDecal = {};
    projectileImpactFx = {};
    projectileImpactSfx = {};
    launched_ = false;
    dueAt_ = -1;
    // What waiting for the impact sound switched off.
    if (Collider* col = object().get<Collider>()) col->setEnabled(true);
    if (MeshRenderer* r = object().get<MeshRenderer>()) r->setEnabled(true);
    if (AudioSource* src = object().get<AudioSource>()) src->stop();
}

void Projectile::remove() {
    dueAt_ = -1;
    putAway(object());
}

void Projectile::hitTarget(Object& o) {
    sendMessage(&o, damageMethodName, Value::of(damage));
    playerTarget = nullptr;  // delivered once
    remove();
}

void Projectile::onCollisionEnter(const Collision& c) {
    if (!launched_) launch();  // a kept shot that meets something before its first frame
    Object* o = c.gameObject;
    if (!o) return;
    // `o` is not null here, so a shot with no player target never matches.
    if (o == playerTarget.get()) {
        hitTarget(*o);
        return;
    }
    if (carriesAi(*o)) {
        sendMessage(o, "GotHit", Value::of(damage));
        remove();
        return;
    }
    // Tested after the player and the AIs, so a trigger collider on one of those still takes the
    // hit.
    if ((c.collider && c.collider->isTrigger) || o->get<Projectile>()) return;

    // Scenery: the sound, the decal, the impact effect.
    Vec3 at = object().position();
    if (c.contactCount > 0 && c.contacts[0].thisCollider) at = c.contacts[0].thisCollider->closestPointOnBounds(at);
    AudioSource* src = object().get<AudioSource>();
    if (projectileImpactSfx && !playSwitch && src && src->enabled()) {
        playSwitch = true;
        src->setClip(projectileImpactSfx);
        src->volume = 0.01f;
        src->play();
    }
    if (projectileDecal && !decalSwitch) {
        decalSwitch = true;
        Scene& sc = object().scene();
        Object* d = ai::takeDecal(sc);
        d->setPosition(at);
        d->setRotation(Quat::identity());
        if (c.contactCount > 0) {
            Vec3 n = c.contacts[0].normal.normalized();
            Vec3 axis = cross(Vec3::up(), n);
            // The angle between up and the surface normal. A wall with normal (1, 0, 0) gives axis
            // (0, 0, -1) and 90 degrees. The clamp keeps rounding from pushing acos out of its
            // domain.
            float deg = std::acos(clamp(dot(Vec3::up(), n), -1.0f, 1.0f)) * 57.29578f;
            // On a floor or ceiling the axis has no length: a floor needs no turn, a ceiling a
            // half turn.
            if (axis.lengthSq() > 1e-10f) d->setRotation(Quat::axisAngle(axis.normalized(), deg));
            else if (n.y < 0) d->setRotation(Quat::axisAngle(Vec3::right(), 180));
        }
        d->setLocalScale({0.01f, 1, 0.01f});
        // The plane has no collider: the decal never collides.
        auto* mr = d->get<MeshRenderer>();
        if (mr->material().mainTexture() != projectileDecal.name()) mr->material().setMainTexture(projectileDecal.name());
        auto* dd = d->get<DecalsAutoDestruct>();
        dd->destructionTime = decalsDestructionTime;
        // Must follow the line above, as it reads that time. It also leaves `dueAt_` set, so the
        // decal's own start does nothing more.
        dd->rearm();
        sc.local<DecalState>().fresh.push_back(d);
    }
    // With no effect to wait for, the shot may end at its next update; otherwise update first
    // fades the effect's particles.
    if (!projectileImpactFx || impactFxSwitch) {
        destroySwitch = true;
    } else {
        impactFxSwitch = true;
        impact = instantiateKept(object().scene(), projectileImpactFx, at, Quat::identity());
    }
}

void Projectile::update() {
    if (!launched_) launch();  // a kept shot fired again
    Scene& sc = object().scene();
    DecalState& ds = sc.local<DecalState>();
    Object* decals = ds.decals.get();
    if (!decals) {
        decals = sc.findByName("Decals");
        if (!decals) decals = sc.createObject("Decals");
        ds.decals = decals;
    }
    for (ObjectRef& r : ds.fresh)
        if (Object* fresh = r.get()) {
            fresh->setName("decal");
            fresh->setParent(decals, true);
        }
    ds.fresh.clear();
    if (projectileImpactFx)
        if (Object* i = impact.get()) {
            ai::fadeParticles(*i);
            destroySwitch = true;
        }
    // Checked before the wait for the sound, so a kept shot leaves on time even while it plays.
    if (dueAt_ >= 0 && frameTime().time >= dueAt_) {
        remove();
        return;
    }
    if (destroySwitch) {
        AudioSource* src = object().get<AudioSource>();
        if (projectileImpactSfx && src && src->isPlaying()) {
            // It waits, invisible and out of the world, for its sound to end.
            if (Collider* col = object().get<Collider>()) col->setEnabled(false);
            if (MeshRenderer* r = object().get<MeshRenderer>()) r->setEnabled(false);
        } else {
            remove();
        }
    }
}

// [SECTION] decals ------------------------------------------------------------------------------
void DecalsAutoDestruct::onStart() {
    if (dueAt_ < 0 && !isKept(object())) destroy(&object(), destructionTime);
    else if (dueAt_ < 0) rearm();
}

void DecalsAutoDestruct::onReuse() { rearm(); }

void DecalsAutoDestruct::rearm() { dueAt_ = frameTime().time + destructionTime; }

void DecalsAutoDestruct::update() {
    if (dueAt_ >= 0 && frameTime().time >= dueAt_) {
        dueAt_ = -1;
        putAway(object());
    }
}

// [SECTION] decal planes -----------------------------------------------------------------------
namespace ai {
Object* takeDecal(Scene& scene) {
    // Only its address matters: it is the key under which planes are kept and taken.
    static const char kDecal = 0;  // the kind of kept decal planes
    if (Object* o = takeKept(scene, &kDecal, {}, Quat::identity())) {
        o->setParent(nullptr, true);
        o->setName("Plane(Clone)");
        return o;
    }
    Object* d = scene.createObject("Plane(Clone)");
    auto* mr = d->add<MeshRenderer>();
    mr->mesh = "Plane";
    mr->material().shader = "Transparent/Diffuse";
    mr->material().setColor(Color::white());
    d->add<DecalsAutoDestruct>();
    keep(*d, &kDecal);
    return d;
}
}  // namespace ai

}  // namespace nr
