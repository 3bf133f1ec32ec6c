#include "ai/Projectile.h"

#include "ai/AiSteps.h"

#include <cmath>
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(Projectile, "GameBehaviour",
    NR_FIELD(ImpactFxDestructionTime), NR_FIELD(damage), NR_FIELD(damageMethodName), NR_FIELD(decalSwitch),
    NR_FIELD(decalsDestructionTime), NR_FIELD(destroySwitch), NR_FIELD(destructionTime), NR_FIELD(impact),
    NR_FIELD(impactFxSwitch), NR_FIELD(playSwitch), NR_FIELD(projectileDecal), NR_FIELD(projectileImpactFx),
    NR_FIELD(projectileImpactSfx))

NR_REGISTER(DecalsAutoDestruct, "GameBehaviour", NR_FIELD(destructionTime))

bool Projectile::carriesAi(Object& o) {
    static constexpr const char* kAi[] = {"AdvancedAiEnemy", "AdvancedAiCompanion", "AdvancedAiDefender",
                                          "AdvancedAiNpcAggressive", "AdvancedAiNpcPassive"};
    for (const char* t : kAi)
        if (ai::behaviourOf(&o, t)) return true;
    return false;
}

void Projectile::onStart() {
    if (projectileImpactSfx && !object().get<AudioSource>()) {
        auto* s = object().add<AudioSource>();
        s->playOnAwake = false;
        s->loop = false;
    }
    destroy(&object(), destructionTime);
}

void Projectile::hitTarget(Object& o) {
    sendMessage(&o, damageMethodName, Value::of(damage));
    playerTarget = nullptr;  // delivered once
    destroy(&object());
}

void Projectile::onCollisionEnter(const Collision& c) {
    Object* o = c.gameObject;
    if (!o) return;
    if (o == playerTarget.get()) {
        hitTarget(*o);
        return;
    }
    if (carriesAi(*o)) {
        sendMessage(o, "GotHit", Value::of(damage));
        destroy(&object());
        return;
    }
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
        Object* d = sc.createObject("Plane(Clone)");
        d->setPosition(at);
        if (c.contactCount > 0) {
            Vec3 n = c.contacts[0].normal.normalized();
            Vec3 axis = cross(Vec3::up(), n);
            float deg = std::acos(clamp(dot(Vec3::up(), n), -1.0f, 1.0f)) * 57.29578f;
            if (axis.lengthSq() > 1e-10f) d->setRotation(Quat::axisAngle(axis.normalized(), deg));
            else if (n.y < 0) d->setRotation(Quat::axisAngle(Vec3::right(), 180));
        }
        d->setLocalScale({0.01f, 1, 0.01f});
        auto* mr = d->add<MeshRenderer>();
        mr->mesh = "Plane";
        mr->material().shader = "Transparent/Diffuse";
        mr->material().setMainTexture(projectileDecal.name());
        mr->material().setColor(Color::white());
        // The plane's collider is switched off as the decal is laid; the decal never collides.
        auto* dd = d->add<DecalsAutoDestruct>();
        dd->destructionTime = decalsDestructionTime;
    }
    if (!projectileImpactFx || impactFxSwitch) {
        destroySwitch = true;
    } else {
        impactFxSwitch = true;
        impact = object().scene().instantiate(*projectileImpactFx.get(), at, Quat::identity());
    }
}

void Projectile::update() {
    Scene& sc = object().scene();
    Object* decals = sc.findByName("Decals");
    if (!decals) decals = sc.createObject("Decals");
    if (Object* fresh = sc.findByName("Plane(Clone)")) {
        fresh->setName("decal");
        fresh->setParent(decals, true);
    }
    if (projectileImpactFx)
        if (Object* i = impact.get()) {
            ai::fadeParticles(*i);
            destroySwitch = true;
        }
    if (destroySwitch) {
        AudioSource* src = object().get<AudioSource>();
        if (projectileImpactSfx && src && src->isPlaying()) {
            // It waits, invisible and out of the world, for its sound to end.
            if (Collider* col = object().get<Collider>()) col->setEnabled(false);
            if (MeshRenderer* r = object().get<MeshRenderer>()) r->setEnabled(false);
        } else {
            destroy(&object());
        }
    }
}

void DecalsAutoDestruct::onStart() { destroy(&object(), destructionTime); }

}  // namespace nr
