/*
 * Fires a bullet from this object on a click while the player lives. update() copies the player's
 * health and calls Shoot(), which instantiates the template, makes sure it has a Projectile and a
 * Rigidbody, fills in damage and effects, and sets the velocity last. Shoot() does not test the
 * player's health itself, so a call from scene data fires regardless.
 */
#include "ai/ExampleShoot.h"

#include "ai/AiSteps.h"
#include "ai/Projectile.h"
#include "engine/scene/Pool.h"
#include "ai/PlayerHealth.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(ExampleShoot, "GameBehaviour",
    NR_REQUIRED(bulletPrefab), NR_FIELD(bulletSpeed), NR_FIELD(damageAmount), NR_FIELD(decalsDestructionTime),
    NR_FIELD(impactFxDestructionTime), NR_FIELD(player), NR_FIELD(playerHealth), NR_FIELD(projecitleImpactFx),
    NR_FIELD(projectileDecal), NR_FIELD(projectileImpactSfx), NR_OP(Shoot))

void ExampleShoot::onStart() { player = findWithTag("Player"); }

void ExampleShoot::update() {
    Object* p = player.get();
    if (!p) return;
    if (auto* h = p->get<PlayerHealth>()) playerHealth = h->health;
    if (playerHealth > 0 && input().buttonDown(0)) Shoot();
}

void ExampleShoot::Shoot() {
    if (!need(bulletPrefab)) return;
    Object& self = object();
    Object* pro = instantiateKept(self.scene(), bulletPrefab, self.position(), self.rotation());
    if (!pro) return;
    auto* proj = pro->get<Projectile>();
    if (!proj) proj = pro->add<Projectile>();
    auto* body = pro->get<Rigidbody>();
    if (!body) body = pro->add<Rigidbody>();
    // The bullet may start inside the player's own collider; ignoring that pair keeps it from
    // striking the one who fired it.
    if (Object* p = player.get())
        if (Collider* pc = p->get<Collider>())
            if (Collider* bc = pro->get<Collider>()) Physics::ignoreCollision(bc, pc);
    body->useGravity = false;
    proj->damage = damageAmount;
    // Unset effects are not copied, so the values on the bullet's template stay in force.
    if (projectileDecal) {
        proj->projectileDecal = projectileDecal;
        proj->decalsDestructionTime = decalsDestructionTime;
    }
    if (projecitleImpactFx) {
        proj->projectileImpactFx = projecitleImpactFx;
        proj->ImpactFxDestructionTime = impactFxDestructionTime;
    }
    if (projectileImpactSfx) proj->projectileImpactSfx = projectileImpactSfx;
    body->setVelocity(self.forward() * bulletSpeed);
}

}  // namespace nr
