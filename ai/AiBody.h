#pragma once
// The body every AI kind shares, beyond the clip and sound words of AiSteps.h: crossing an
// off-mesh connection, taking a hit, dying, the hit effect's clean-up, death by clip (what is taken off the corpse),
// the ragdoll, and the removal of a dead body. The enemy, the defender, the passive NPC and the companion
// call these with their own records' values, so each kind's file holds only what makes it that
// kind; the table in docs/decisions.md ("AI kinds side by side") lists those differences.
#include "ai/AiRecords.h"
#include "ai/AiSteps.h"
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
// body already dead takes nothing.
template <class Drop, class Clip, class Die, class React>
bool takeHit(Object& self, float& health, float amount, NavMeshAgent* nav, AudioSource* src, const SoundRef& hurtSfx,
             float hurtVolume, const TemplateRef& hitFx, ObjectRef& hitfx, Drop drop, Clip clip, Die die, React react) {
    if (health > 0) {
        if (nav) nav->stop();
        drop();
        health -= amount;
        clip();
        if (health == 0) die();
    }
    if (!(health > 0)) return false;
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

// The first clip-player state of a single clip or of a random entry of a list (the index drawn
// goes to *chosen).
const ClipRef* pick(const ClipList& list, int* chosen);

}  // namespace nr::ai
