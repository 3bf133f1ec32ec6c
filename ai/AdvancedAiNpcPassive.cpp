/*
 * Drives a character that idles, wanders and runs away but has no attack of its own. onStart sets
 * up the components and begins idling; after that update runs its steps in a fixed order each
 * frame, while the trigger callbacks start wandering or idling as the player stays in or leaves
 * the perception sphere. The two sides talk through shared flags: wanderingSwitch asks for a new
 * wander point, fleeSwitch holds off sight and wandering, and canMesure marks a flight whose
 * arrival is still to be tested. Hits and death hand small callbacks to shared helpers, which
 * report back through the same fields.
 */
#include "ai/AdvancedAiNpcPassive.h"

#include "ai/AiBody.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"

namespace nr {

namespace {
using Self = AdvancedAiNpcPassive;
// The path member and the private members, such as the idle run and the removal flag, are left out
// of this list, so they are working state and not scene data.
const TypeInfo& kRegistered = reg::registerType<AdvancedAiNpcPassive>("GameBehaviour", ai::join({
    ai::record<&Self::animationParameters>("animationParameters"),
    ai::record<&Self::animations>("animations"),
    {NR_FIELD(audioC), NR_FIELD(audioS), NR_FIELD(bot), NR_FIELD(canMesure), NR_FIELD(chosenDeath), NR_FIELD(chosenHit),
     NR_FIELD(dist), NR_FIELD(fleeMode), NR_FIELD(fleeSwitch)},
    ai::record<&Self::generalParameters>("generalParameters"),
    {NR_FIELD(hitfx), NR_FIELD(isDead), NR_FIELD(isHit), NR_FIELD(isIdle), NR_FIELD(nav)},
    ai::record<&Self::navigationParameters>("navigationParameters"),
    {NR_FIELD(pathStat), NR_FIELD(patrolMode), NR_FIELD(rPosition), NR_FIELD(rotateUpdate), NR_FIELD(shCollider)},
    ai::record<&Self::sounds>("sounds"),
    ai::record<&Self::soundsVolume>("soundsVolume"),
    {NR_FIELD(startSwitch), NR_FIELD(wanderingSwitch), NR_OP(GotHit), NR_OP(Damage), NR_OP(IdleInWandering)},
}));
}  // namespace

Animation* AdvancedAiNpcPassive::anim() const { return ai::modelPlayer(bot); }

// With no hit clips this is false at once, so step 4 of update recovers from the hit without
// waiting. Otherwise it asks about the clip whose index GotHit stored in chosenHit.
bool AdvancedAiNpcPassive::hitClipPlaying() const {
    return !animations.gotHitAnim.empty() && ai::playing(anim(), animations.gotHitAnim, chosenHit);
}

// ============================================================================================
// [SECTION] start

void AdvancedAiNpcPassive::onStart() {
    Object& self = object();
    // The model has to be the first child; with no children, bot keeps the value it had.
    if (!self.children().empty()) bot = self.children()[0];
    generaling& g = generalParameters;
    ai::targetOrPlayer(self, g.target);
    SphereCollider* sc = ai::ownOrNew<SphereCollider>(self);
    shCollider = sc;
    NavMeshAgent* n = ai::ownOrNew<NavMeshAgent>(self);
    nav = n;
    AudioSource* a = ai::ownAudio(self);
    audio_ = a;
    ai::soundRange(*a, soundsVolume._maxDistance);
    if (Animation* an = anim()) {
        const animingroupiii& m = animations;
        const animparami& p = animationParameters;
        // Death and hit clips play once because update waits for them to end, before removal and
        // before hit recovery. A looping clip would hold up both. The movement and idle clips
        // loop, since they last as long as their state does.
        ai::prepareClips(an, m.deathAnim, WrapMode::Once, p.deathAnimSpeed);
        ai::prepareClips(an, m.fleeAnim, WrapMode::Loop, p.fleeAnimSpeed);
        ai::prepareClips(an, m.gotHitAnim, WrapMode::Once, p.gotHitAnimSpeed);
        ai::prepareClips(an, m.idleAnim, WrapMode::Loop, p.idleAnimSpeed);
        ai::prepareClips(an, m.wanderingAnim, WrapMode::Loop, p.wanderingAnimSpeed);
    }
    const navigati& m = navigationParameters;
    ai::driveAs(*n, m, m.wanderingSpeed);
    // goIdleRadius thus decides where onTriggerStay and onTriggerExit take effect for the player.
    // As a trigger, the sphere reports overlaps without blocking bodies.
    sc->radius = m.goIdleRadius;
    sc->isTrigger = true;
    Object* t = g.target.get();
    if (g.canHear) ai::listenTo(t, audioS, audioC);
    // Its sight asks every default layer: the floor, the walls and everyone's bodies and triggers
    // nearby all come back, a crowd's worth in a busy room, so the list starts at that size.
    found_.reserve(128);
    StartInIdle();
}

// Sets the idle state without a guard, unlike GoIdle, which would return early if isIdle were
// already set by the scene data.
void AdvancedAiNpcPassive::StartInIdle() {
    isIdle = true;
    ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    if (sounds.idleSfx) ai::setAndPlay(src(), sounds.idleSfx, true, soundsVolume.idleVolume);
    else ai::loopOff(src());
}

// ============================================================================================
// [SECTION] frame steps

void AdvancedAiNpcPassive::update() {
    Object* target = generalParameters.target.get();
    // Without a target the whole frame is skipped, including the steps for arrival, death and
    // removal.
    if (!target) return;
    Object& self = object();
    const navigati& m = navigationParameters;
    NavMeshAgent* n = nav.get();
    // 1. Distance.
    dist = distance(self.position(), target->position());
    // 2. Sight: a sphere ahead, no wall test, inside the perception trigger or not.
    if (alive() && !fleeSwitch && fleesOnSight()) {
        // The sphere's centre lies one radius ahead, so it starts at the NPC and reaches two radii
        // forward: a viewSphereRadius of 5 covers 0 to 10 units ahead.
        ai::perceive(self, {{0, 0, m.viewSphereRadius}, m.viewSphereRadius, Physics::kDefaultLayers, 0}, found_,
                     [&](Object& o) { return &o == target; },
                     [&](Object&, bool) {
                         // Must be set before GoFlee, which clears it again when no flight point
                         // is found. Set afterwards, it would leave a cornered NPC marked as
                         // fleeing, blocking both sight and wandering.
                         fleeSwitch = true;
                         if (n) n->speed = m.fleeSpeed;
                         GoFlee();
                         return ai::Sight::Stop;
                     });
    }
    // 3. Removal after death.
    ai::removeWhenDone(self, isDead, generalParameters.disappearOnDeath,
                       ai::playing(anim(), animations.deathAnim, chosenDeath), src(), generalParameters.disappearDelay,
                       removalScheduled_);
    // 4. Hit recovery: it turns to the player, and flees after the turn when hits scare it.
    if (alive() && isHit && !hitClipPlaying()) {
        // Clearing isHit makes this run once per hit. When hits scare it, fleeSwitch is raised
        // already here, so that sight and wandering hold still during the turn; the flight itself
        // starts in step 6.
        isHit = false;
        isIdle = false;
        if (fleesOnHit()) fleeSwitch = true;
        rotateUpdate = true;
    }
    // 5. A path that cannot be walked whole lets a new wander point be drawn.
    if (pathStat == PathPartial || pathStat == PathInvalid) wanderingSwitch = true;
    // 6. Turning, done within 25 degrees.
    if (alive()) {
        ai::turnStep(self, rotateUpdate, target->position(), m.lookAtSpeed, deltaTime(), 25, [&] {
            // An NPC that flees only on sight ends its reaction here, facing the player.
            if (fleesOnHit()) {
                if (n) n->speed = m.fleeSpeed;
                GoFlee();
            }
        });
    }
    // 7. Wander arrival.
    if (alive() && !wanderingSwitch && !fleeSwitch && remaining() <= m.arrivalDistance)
        startIdleInWandering();
    // 8. Flight arrival.
    if (canMesure && n && !n->pathPending() && remaining() <= m.arrivalDistance) {
        // The agent check above matters because remaining() gives 0 without an agent, which would
        // pass as an arrival. The pending check keeps a distance read before the new path is ready
        // from ending the flight early. Afterwards sight works again and a wander point may be
        // drawn.
        canMesure = false;
        fleeSwitch = false;
        wanderingSwitch = true;
    }
    // 9. Death by a hit below zero.
    if (generalParameters.botHealth < 0) GoDeath();
    // 10. Hit effect clean-up.
    ai::hitFxCleanup(self, generalParameters.hitParticleFx, hitfx, hitfxScheduled_);
}

// ============================================================================================
// [SECTION] perception

void AdvancedAiNpcPassive::onTriggerStay(Collider& other) {
    // Other colliders in the sphere are ignored, and a flight in progress isn't disturbed by
    // wandering, idling or hearing.
    Object* target = generalParameters.target.get();
    if (!alive() || !target || &other.object() != target || fleeSwitch) return;
    // On the first contact only, silences the sound StartInIdle began; nothing here sets the flag
    // again.
    if (startSwitch) {
        startSwitch = false;
        ai::stopSound(src());
    }
    if (patrolMode == In_Place) {
        GoIdle();
    } else if (wanderingSwitch && !hitClipPlaying()) {
        if (NavMeshAgent* n = nav.get()) n->speed = navigationParameters.wanderingSpeed;
        Wandering();
    }
    if (generalParameters.canHear) Hearing();
}

void AdvancedAiNpcPassive::onTriggerExit(Collider& other) {
    Object* target = generalParameters.target.get();
    if (!alive() || !target || &other.object() != target) return;
    GoIdleFromExit();
    if (NavMeshAgent* n = nav.get()) n->stop();
    // Lets the next stay inside the trigger draw a fresh point, and keeps step 7 from taking the
    // stopped route for an arrival.
    wanderingSwitch = true;
}

// Needs a target, which onTriggerStay has checked, and uses the distance update measured last. The
// limit is inclusive: with a hearingDistance of 10, a player at exactly 10 can still be heard.
// Only an idle NPC turns, one step per call.
void AdvancedAiNpcPassive::Hearing() {
    if (dist > navigationParameters.hearingDistance || !isIdle) return;
    if (ai::hears(audioS, audioC)) ai::turnToward(object(), generalParameters.target->position(), navigationParameters.lookAtSpeed, deltaTime());
}

// ============================================================================================
// [SECTION] movement

void AdvancedAiNpcPassive::GoIdle() {
    // onTriggerStay calls this over and over, so without this check the idle clip would restart
    // each time.
    if (isIdle) return;
    isIdle = true;
    if (NavMeshAgent* n = nav.get()) n->stop();
    if (!hitClipPlaying()) ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    if (sounds.idleSfx) ai::playUnlessPlaying(src(), sounds.idleSfx, soundsVolume.idleVolume);
    else ai::loopOff(src());
}

void AdvancedAiNpcPassive::GoIdleFromExit() {
    isIdle = true;
    ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    if (sounds.idleSfx) ai::setAndPlay(src(), sounds.idleSfx, true, soundsVolume.idleVolume);
    else ai::stopSound(src());
}

// The enemy's retreat with the flight distance. Cornered (no point reachable), it stays where it is
// and is calm again, so the next sight or hit tries anew.
void AdvancedAiNpcPassive::GoFlee() {
    NavMeshAgent* n = nav.get();
    if (n && ai::retreatPoint(object(), navigationParameters.fleeDistance, rPosition)) {
        isIdle = false;
        n->setDestination(rPosition);
        n->resume();
        // Arms the arrival test of step 8, so it is set only once a destination has been given.
        canMesure = true;
        FleeAnim();
    } else {
        fleeSwitch = false;
        wanderingSwitch = true;
    }
}

void AdvancedAiNpcPassive::FleeAnim() {
    // A hit clip still playing isn't cut off; the NPC already moves while it finishes.
    if (!animations.fleeAnim.empty() && !hitClipPlaying())
        ai::playRandom(anim(), animations.fleeAnim, animationParameters.fleeBlendingTime);
    AudioSource* s = src();
    if (!sounds.fleeSfx) ai::stopSound(s);
    else if (s && !s->isPlaying()) ai::setAndPlay(s, sounds.fleeSfx, true, soundsVolume.fleeVolume);
}

void AdvancedAiNpcPassive::Wandering() {
    // Cleared first and raised again if there is no point or no agent, so the next stay in the
    // trigger retries. After success it stays down until the pause at the goal ends, the path
    // proves incomplete, or the player leaves.
    wanderingSwitch = false;
    isIdle = false;
    NavMeshAgent* n = nav.get();
    if (n) n->speed = navigationParameters.wanderingSpeed;
    if (ai::wanderPoint(object(), navigationParameters.wanderingRadius, rPosition) && n) {
        n->setDestination(rPosition);
        n->resume();
        GoWanderAnim();
    } else {
        wanderingSwitch = true;
    }
}

void AdvancedAiNpcPassive::GoWanderAnim() {
    ai::playRandom(anim(), animations.wanderingAnim, animationParameters.wanderBlendingTime);
    AudioSource* s = src();
    if (!sounds.wanderingSfx) ai::stopSound(s);
    else if (s && !s->isPlaying()) ai::setAndPlay(s, sounds.wanderingSfx, true, soundsVolume.wanderingVolume);
}

void AdvancedAiNpcPassive::idleInWanderingStart() {
    isIdle = true;
    if (!hitClipPlaying()) ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    // With no pause the sound is left alone; IdleInWandering likewise stops it only after a pause
    // longer than zero.
    if (navigationParameters.wanderingIdleInterval > 0) {
        if (sounds.idleSfx) ai::playUnlessPlaying(src(), sounds.idleSfx, soundsVolume.idleVolume);
        else ai::loopOff(src());
    }
}

// Step 7 starts a run in every frame of a pause; the first run to end ends them all, so a later
// one only replays the start while the first waits: replayed here without a frame of its own (as
// the hunters do).
void AdvancedAiNpcPassive::startIdleInWandering() {
    // Step 7 holds true until the run raises wanderingSwitch: a 3 second pause at 60 frames per
    // second brings about 180 calls, served by one waiting run.
    if (Scheduler::current().isRunning(idleRun_) && object().activeInHierarchy()) {
        idleInWanderingStart();
        return;
    }
    idleRun_ = start("IdleInWandering", IdleInWandering());
}

Sequence AdvancedAiNpcPassive::IdleInWandering() {
    idleInWanderingStart();
    const float interval = navigationParameters.wanderingIdleInterval;
    co_await wait(interval);
    if (interval > 0) ai::stopSound(src());
    isIdle = false;
    wanderingSwitch = true;
    // Comes last because it ends every run of this name, this one included; the flags have to be
    // set by then.
    stop("IdleInWandering");
}

// ============================================================================================
// [SECTION] hits and death

void AdvancedAiNpcPassive::GotHit(float damage) {
    // The four callbacks let ai::takeHit decide what applies to this hit, while the state they
    // change stays in this class.
    auto drop = [&] {
        isHit = true;
        isIdle = false;
    };
    auto clip = [&] { ai::playRandom(anim(), animations.gotHitAnim, animationParameters.gotHitBlendTime, &chosenHit); };
    auto react = [&] {
        // wanderingSwitch is down during a pause, so this ends the pause before it can release
        // wandering in the middle of the reaction.
        if (!wanderingSwitch) stop("IdleInWandering");
    };
    ai::takeHit(object(), generalParameters.botHealth, damage, nav.get(), src(), sounds.gotHitSfx, soundsVolume.gotHitVolume,
                generalParameters.hitParticleFx, hitfx, drop, clip, [&] { GoDeath(); }, react);
}

void AdvancedAiNpcPassive::GoDeath() {
    // Step 9 comes back here in each frame while health is below zero, so a death already under
    // way must not start again.
    if (isDead) return;
    generaling& g = generalParameters;
    // The ragdoll takes a clip only if deathAnim has one to offer; otherwise GoRagdollDirect is
    // the route. When the death clip plays on the model itself, its index goes to chosenDeath,
    // which step 3 of update needs to tell when the clip is over.
    ai::die(object(), *this, g.botHealth, isDead, nav.get(), src(),
            {.dieSfx = sounds.dieSfx,
             .dieVolume = soundsVolume.dieVolume,
             .ragdollify = g.ragdollifyOnDeath,
             .ragdollWithClip = g.ragdollPlayDieAnim && !animations.deathAnim.empty(),
             .disappearOnDeath = g.disappearOnDeath,
             .perception = shCollider.get(),
             .leave = &g.leaveGoOnDeath,
             .leaveOffset = g.leaveGoOffset,
             .hitFx = g.hitParticleFx,
             .bloodDecal = g.bloodDecalDead},
            hitfx, [&] { isIdle = false; }, [&] { rotateUpdate = false; },
            [&](bool withClip) { withClip ? GoRagdoll() : GoRagdollDirect(); },
            [&] { ai::playRandom(anim(), animations.deathAnim, animationParameters.deathBlendingTime, &chosenDeath); });
}

void AdvancedAiNpcPassive::GoRagdoll() {
    // The null argument means the choice isn't recorded in chosenDeath. If nothing can be picked,
    // an empty clip reference is passed on.
    const ClipRef* c = ai::pick(animations.deathAnim, nullptr);
    ai::ragdollOf(object(), anim(), c ? *c : ClipRef{}, generalParameters.ragdollPrefab, 0.3f);
}
void AdvancedAiNpcPassive::GoRagdollDirect() { ai::ragdollOf(object(), anim(), ClipRef{}, generalParameters.ragdollPrefab, 0); }

}  // namespace nr
