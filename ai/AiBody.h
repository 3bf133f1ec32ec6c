#pragma once
// The body every AI kind shares, beyond the clip, sound, sight and turning words of AiSteps.h:
// starting, crossing an off-mesh connection, taking a hit, dying, the hit effect's clean-up, death
// by clip (what is taken off the corpse), the ragdoll, the removal of a dead body, and counting
// shots and reloading. The enemy and the aggressive NPC (through the hunter), the defender, the
// passive NPC and the companion call these with their own records' values, so each kind's file
// holds only what makes it that kind; docs/decisions.md ("One body, each kind its differences")
// lists the steps and sets those differences side by side.
#include "ai/AiRecords.h"
#include "ai/AiSteps.h"
#include "engine/core/Sequence.h"
#include "engine/scene/Pool.h"
#include "engine/scene/Scene.h"

namespace nr::ai {

// Starting: what every kind finds or makes before its first frame.
// The target given in the scene, else the object tagged "Player"; a warning names the AI when
// there is neither.
void targetOrPlayer(const Object& self, ObjectRef& target);
// The object's own audio source; one made for it stays silent until a step plays it.
AudioSource* ownAudio(Object& self);
// What an AI that hears listens to: the target's own source and every source below the target.
void listenTo(Object* target, Ref<AudioSource>& own, std::vector<Ref<AudioSource>>& below);
// The model child and the shot's origin ("_ProjectileOrigin"): the first two children, either first.
void modelAndOrigin(const Object& self, ObjectRef& model, ObjectRef& origin);
// The object's own component of that type, added where missing (the agent, the perception trigger).
template <class T>
T* ownOrNew(Object& self) {
    T* c = self.get<T>();
    return c ? c : self.add<T>();
}
// The AI's sounds carry to `maxDistance`, fading linearly.
void soundRange(AudioSource& a, float maxDistance);
// The agent turns, stops and speeds up as the kind's navigation record says, starting at `speed`.
template <class Nav>
void driveAs(NavMeshAgent& n, const Nav& m, float speed) {
    n.speed = speed;
    n.angularSpeed = m.rotationSpeed;
    n.stoppingDistance = m.arrivalDistance;
    n.acceleration = m.AiAcceleration;
}

// Off-mesh connections: on one, the agent runs at jumpSpeed, the jump clip plays at the speed
// that crosses the link in its time, and the jump sound plays once. Returns whether the agent is
// on a connection; off one, playedJump is cleared.
struct Jump {
    ClipRef clip;
    float blend = 0.3f, speed = 2;
    SoundRef sfx;
    float volume = 1;
};
bool jumpStep(NavMeshAgent* nav, Animation* a, AudioSource* src, const Jump& j, bool& playedJump);

// A hit effect without particles is removed after a second; a particle one once it has faded.
void hitFxCleanup(Object& self, const TemplateRef& fx, const ObjectRef& hitfx, ObjectRef& scheduled);

// A dead body that should disappear is removed `delay` seconds after its death clip and sounds end.
void removeWhenDone(Object& self, bool isDead, bool disappearOnDeath, bool deathClipPlaying, const AudioSource* src,
                    float delay, bool& scheduled);

// Death by clip: the body keeps playing its death clip as a corpse; it loses its first collider
// (not the perception trigger), its agent, its rigid body and its perception trigger and, unless it
// is to disappear, its audio source and the behaviour.
void stripCorpse(Object& self, Component& behaviour, Collider* perception, AudioSource* src, bool disappearOnDeath);

// The death sound at the body's place (it outlives the body), or silence.
void deathSound(Object& self, AudioSource* src, const SoundRef& dieSfx, float volume);

// The ragdoll replaces the body; with a clip it plays it as "DeathAnimation" over `blend`.
void ragdollOf(Object& self, Animation* a, const ClipRef& clip, const TemplateRef& ragdoll, float blend);

// Taking a hit, alike in every kind: the agent halts, `drop` lets go of what the hit cuts short,
// the health falls and `clip` starts the hit clip; a hit to exactly zero is death (`die`; one below
// zero dies on the next frame step). A survivor's looping sound ends and its hurt sound plays,
// `react` runs the kind's own reaction, and the hit effect appears. Returns whether it lives on; a
// body already dead takes nothing. `hitLands` is the first half alone (up to the death at zero),
// for a kind's other kind of hit.
template <class Drop, class Clip, class Die>
bool hitLands(float& health, float amount, NavMeshAgent* nav, Drop drop, Clip clip, Die die) {
    if (health > 0) {
        if (nav) nav->stop();
        drop();
        health -= amount;
        clip();
        if (health == 0) die();
    }
    return health > 0;
}
template <class Drop, class Clip, class Die, class React>
bool takeHit(Object& self, float& health, float amount, NavMeshAgent* nav, AudioSource* src, const SoundRef& hurtSfx,
             float hurtVolume, const TemplateRef& hitFx, ObjectRef& hitfx, Drop drop, Clip clip, Die die, React react) {
    if (!hitLands(health, amount, nav, drop, clip, die)) return false;
    loopOff(src);
    if (hurtSfx) oneShot(src, hurtSfx, hurtVolume);
    react();
    if (Object* h = spawnHitEffect(self, hitFx, nav)) hitfx = h;
    return true;
}

// What one kind's death differs in, beyond its hooks: whether the body falls to the "Default"
// layer, which trigger the corpse loses, and what it leaves behind (none for kinds that leave none).
struct Death {
    const SoundRef& dieSfx;
    float dieVolume = 1;
    bool toDefaultLayer = false;
    bool ragdollify = false, ragdollWithClip = false, disappearOnDeath = false;
    Collider* perception = nullptr;
    const TemplateRef* leave = nullptr;
    Vec3 leaveOffset{};
    const TemplateRef& hitFx;
    const TemplateRef& bloodDecal;
};

// Dying, alike in every kind: `first` runs the kind's last acts while it still has health, the
// health is zero, the body may fall to the default layer, the death sound plays, it is dead and its
// agent halts; `halted` puts down what only that kind holds. Then either the ragdoll
// (`ragdoll(withClip)`) or the death clip (`clip`) and the stripped corpse; what it leaves behind,
// the hit effect and the blood decal come last. Guarding against a second death is the caller's.
template <class First, class Halted, class Ragdoll, class Clip>
void die(Object& self, Component& behaviour, float& health, bool& isDead, NavMeshAgent* nav, AudioSource* src,
         const Death& d, ObjectRef& hitfx, First first, Halted halted, Ragdoll ragdoll, Clip clip) {
    first();
    health = 0;
    if (d.toDefaultLayer) self.setLayer(Physics::nameToLayer("Default"));
    deathSound(self, src, d.dieSfx, d.dieVolume);
    isDead = true;
    if (nav) nav->stop();
    halted();
    if (d.ragdollify) {
        ragdoll(d.ragdollWithClip);
    } else {
        clip();
        stripCorpse(self, behaviour, d.perception, src, d.disappearOnDeath);
    }
    if (d.leave && *d.leave) self.scene().instantiate(*d.leave->get(), self.position() + d.leaveOffset, Quat::identity());
    if (Object* h = spawnHitEffect(self, d.hitFx, nav)) hitfx = h;
    spawnBloodDecal(self, d.bloodDecal);
}

// Shooting, alike in every kind that shoots (the two hunters and the defender). The next shot:
// none while a shot or a reload is under way (`ready` false) or while the kind turns or reels
// (`busy`). Otherwise the last shot's muzzle effect goes and the kind is no longer ready; once it
// has fired `reloadTimes` shots `reload` starts its reload, else the shot is counted, the kind faces
// its opponent (when it has one) and `shoot` starts its own shot. Kinds differ only in whom they face.
template <class Reload, class Shoot>
void nextShot(Object& self, bool& ready, bool busy, int& fired, int reloadTimes, ObjectRef& muzzle, Object* opponent,
              Reload reload, Shoot shoot) {
    if (!ready || busy) return;
    muzzleCleanup(muzzle);
    ready = false;
    if (fired >= reloadTimes) {
        reload();
        return;
    }
    ++fired;
    if (opponent) faceFlat(self, opponent->position());
    shoot();
}

// The shot itself, once the kind's shot clip reaches the moment of launch: the shot sound (or
// silence), then, with a projectile template, the projectile from the origin (the AI itself
// without one) as the kind's ranged record says, and the muzzle effect unless the last one is
// still out. `aim` fills in whom the shot is for (the kind's opponent and, for a kind that hunts
// the player, the player and the method that hurts the player).
template <class Ranged, class Aim>
void launch(Object& self, AudioSource* src, const SoundRef& sfx, float volume, const Ranged& ra, const SoundRef& impactSfx,
            Object* origin, ObjectRef& pro, ObjectRef& muzzle, Aim aim) {
    if (sfx) oneShot(src, sfx, volume);
    else stopSound(src);
    if (!ra.projectilePrefab) return;
    Shot s;
    s.prefab = ra.projectilePrefab;
    s.origin = origin ? origin : &self;
    aim(s);
    s.damage = ra.rangedProjectileDamage;
    s.lifetime = ra.projectileDestructionTime;
    s.velocity = ra.projectileVelocity;
    s.decal = ra.projectileDecal;
    s.decalLifetime = ra.decalsDestructionTime;
    s.impactFx = ra.projectileImpactFx;
    s.impactFxLifetime = ra.projImpactFxDestTime;
    s.impactSfx = impactSfx;
    pro = fireProjectile(self, s);
    if (ra.projectileFxPrefab && !muzzle) muzzle = instantiateKept(self.scene(), ra.projectileFxPrefab, s.origin->position(), s.origin->rotation());
}

// What a kind reloads with.
struct Reloading {
    const ClipRef& clip;
    float blend = 0.3f;
    const SoundRef& sfx;
    float volume = 1;
};
// The reload: its clip cross-fades in and its sound plays (without one the source falls silent);
// once the clip's length is over (at once without a clip) no shot is counted and the kind is ready.
// `fired` and `ready` are the kind's own fields, and the sequence runs on the kind's behaviour, so
// they outlive it; the clip, sound and players are read before the wait only.
Sequence reload(Animation* a, AudioSource* src, Reloading r, int& fired, bool& ready);

// The first clip-player state of a single clip or of a random entry of a list (the index drawn
// goes to *chosen).
const ClipRef* pick(const ClipList& list, int* chosen);

}  // namespace nr::ai
