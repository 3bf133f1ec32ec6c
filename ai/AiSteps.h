#pragma once
// Steps every AI kind shares: clips on the model child, sounds on the AI's own source, sight, turning,
// reachability of wander, retreat and flight points, effects, decals, ragdolls and projectiles.
// Each is a free function over engine components, so the enemy, the aggressive NPC, the defender,
// the passive NPC and the companion call the same code with their own records' values.
#include <vector>

#include "ai/AiRecords.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"

namespace nr::ai {

// [SECTION] clips --------------------------------------------------------------------------------
// The model child's clip player (null when the child or its player is missing).
Animation* modelPlayer(const ObjectRef& bot);
// Puts a clip on the player (where missing), sets its wrap mode and its speed.
void prepareClip(Animation* a, const ClipRef& c, WrapMode wrap, float speed);
void prepareClips(Animation* a, const ClipList& list, WrapMode wrap, float speed);
// Cross-fade to a clip; a missing clip or player does nothing.
void crossFade(Animation* a, const ClipRef& c, float t);
void crossFadeQueued(Animation* a, const ClipRef& c, float t);
// A random clip of the list; the drawn index goes to *chosen when given. Empty list: nothing.
void playRandom(Animation* a, const ClipList& list, float t, int* chosen = nullptr);
void queueRandom(Animation* a, const ClipList& list, float t);
bool playing(const Animation* a, const ClipRef& c);
bool playing(const Animation* a, const ClipList& list, int index);  // a bad index: not playing
void stopClip(Animation* a, const ClipRef& c);
float clipLength(const ClipRef& c);

// [SECTION] sounds -------------------------------------------------------------------------------
void oneShot(AudioSource* s, const SoundRef& c, float volume);
// Makes c the current clip, sets its loop flag and volume, and starts it.
void setAndPlay(AudioSource* s, const SoundRef& c, bool loop, float volume);
// Loop off, clip c at volume v, played unless the source already plays.
void playUnlessPlaying(AudioSource* s, const SoundRef& c, float volume, bool loop = false);
void loopOff(AudioSource* s);
void stopSound(AudioSource* s);
bool isClip(const AudioSource* s, const SoundRef& c);

// [SECTION] perception ---------------------------------------------------------------------------
// What a kind looks with: a sphere at `center` in its own frame, the layers it looks for, and the
// layers that block its view (none: nothing blocks it).
struct View {
    Vec3 center;
    float radius = 0;
    uint32_t mask = 0;
    uint32_t obstruction = 0;
};
// What a kind's sight step says after one sighting: look on at the next collider, or stop looking.
enum class Sight { Next, Stop };
// The looking every kind does: the colliders in the view sphere (into `found`, the kind's own
// buffer, so no frame allocates), in the order the physics reports them. Each that `wants` accepts
// is tested for a clear line from the AI and handed to `onSight(object, clear)`. Kinds differ in
// what they want, their view and what a sighting does. Returns whether anything wanted was found.
// The list is walked by index and its size read each time: a sighting may run other AIs' code.
template <class Wants, class OnSight>
bool perceive(Object& self, const View& v, std::vector<Collider*>& found, Wants wants, OnSight onSight) {
    found.clear();
    Physics::overlapSphere(self.transformPoint(v.center), v.radius, found, v.mask);
    bool any = false;
    for (size_t i = 0; i < found.size(); ++i) {
        Object& o = found[i]->object();
        if (!wants(o)) continue;
        any = true;
        bool clear = v.obstruction == 0 || !Physics::linecast(self.position(), o.position(), v.obstruction);
        if (onSight(o, clear) == Sight::Stop) break;
    }
    return any;
}

// Hearing: does the target's own source or any source below it play?
bool hears(const Ref<AudioSource>& own, const std::vector<Ref<AudioSource>>& below);

// [SECTION] movement -----------------------------------------------------------------------------
// One turning step toward p; returns the angle left in degrees (0 for a degenerate direction).
float turnToward(Object& self, Vec3 p, float lookAtSpeed, float dt);
// The turning every kind does after a hit or a sight: while `turning`, one step toward p a frame;
// once within `doneWithin` degrees it stops turning and `done` runs (the kind's own next move).
// Kinds differ only in the angle that counts as done and in what follows.
template <class Done>
void turnStep(Object& self, bool& turning, Vec3 p, float lookAtSpeed, float dt, float doneWithin, Done done) {
    if (turning && turnToward(self, p, lookAtSpeed, dt) < doneWithin) {
        turning = false;
        done();
    }
}
// Stops the agent and stands the object upright, keeping its heading.
void haltAndLevel(Object& self, NavMeshAgent* nav);
// Faces p about the vertical axis at once.
void faceFlat(Object& self, Vec3 p);
// Is there a whole path from `from` to `to` over the first navigation area?
bool reachable(Vec3 from, Vec3 to);
// The retreat and flight points: seven offsets in the AI's own frame, the eighth draw keeping
// `previous`. Tries up to kRetreatAttempts draws; false when none is reachable.
constexpr int kRetreatAttempts = 16;
bool retreatPoint(const Object& self, float distance, Vec3& point);
// The wander point: a random point within `radius` along both ground axes, at the AI's height
// (the x draw first). Returns whether it is reachable.
bool wanderPoint(const Object& self, float radius, Vec3& point);

// [SECTION] effects ------------------------------------------------------------------------------
// A ray 1 unit straight down from p (default ray layers).
bool groundBelow(Vec3 p, RaycastHit& hit);
// The hit effect: at the ground point raised by half the agent's height, with the AI's rotation.
Object* spawnHitEffect(Object& self, const TemplateRef& fx, const NavMeshAgent* nav);
// The blood decal: at the ground point raised by 0.05, its up axis along the surface normal.
Object* spawnBloodDecal(Object& self, const TemplateRef& decal);
// Muzzle cleanup: an effect without particles is destroyed.
void muzzleCleanup(ObjectRef& fx);
// Particle effects stop looping and are destroyed once nothing is left alive. Returns true when
// the object carries particles.
bool fadeParticles(Object& fx);
// The ragdoll that replaces a dead AI; with `clip` set it plays it as "DeathAnimation".
Object* spawnRagdoll(Object& self, const TemplateRef& ragdoll, const AnimationClipPtr& clip, float blend);

// [SECTION] projectiles --------------------------------------------------------------------------
struct Shot {
    TemplateRef prefab;
    Object* origin = nullptr;
    Object* opponent = nullptr;    // aimed at when much higher or lower than the muzzle
    Object* playerTarget = nullptr;
    float damage = 0, lifetime = 2.5f, velocity = 20;
    std::string damageMethodName;
    TextureRef decal;
    float decalLifetime = 10;
    TemplateRef impactFx;
    float impactFxLifetime = 2;
    SoundRef impactSfx;
};
// Fires one projectile from `shooter` (whose colliders it ignores). Null without a template.
Object* fireProjectile(Object& shooter, const Shot& s);

// [SECTION] look-ups -----------------------------------------------------------------------------
// The behaviour of that registered type on o (null when the type is not built in or absent).
Component* behaviourOf(Object* o, const char* typeName);
// A float field of a component by name ("generalParameters.botHealth"); `fallback` without one.
float floatField(Component* c, const char* field, float fallback);

}  // namespace nr::ai
