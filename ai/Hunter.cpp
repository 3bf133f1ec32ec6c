/*
 * Runs an AI that patrols, hunts its target, attacks, searches, retreats and dies, as one template
 * whose kinds differ through `rules` and calls on kind(). update() handles the timed state:
 * retreat, hit recovery, turning, arrivals and death. onTriggerStay() does the sensing and leads
 * either to targetSeen() and engage(), or to targetHidden(), which searches, patrols and listens.
 * Attacks and pauses are named sequences guarded by switches: starting one lowers its switch and
 * its last steps raise it again. Code that stops a sequence early must therefore raise that switch
 * itself, or the action stays blocked.
 */
#include "ai/Hunter.h"

#include <cmath>

#include "ai/AdvancedAiEnemy.h"
#include "ai/AdvancedAiNpcAggressive.h"
#include "ai/AiBody.h"
#include "ai/AiSteps.h"
#include "ai/Projectile.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

namespace nr::ai {

template <class K, class R>
Animation* Hunter<K, R>::anim() const { return ai::modelPlayer(bot); }

// Without an agent this reads 0, which counts as arrived, so steps 5 and 14 of update() test
// agent() as well.
template <class K, class R>
float Hunter<K, R>::remaining() const {
    NavMeshAgent* n = agent();
    return n ? n->remainingDistance() : 0.0f;
}

template <class K, class R>
bool Hunter<K, R>::onLink() const {
    NavMeshAgent* n = agent();
    return n && n->isOnOffMeshLink();
}

// True while the hit clip drawn last still plays; other steps use it to hold back their clips and
// moves until the reaction is over. An AI without hit clips gets false, so its hit ends in
// update() as soon as it is not turning.
template <class K, class R>
bool Hunter<K, R>::hitClipPlaying() const {
    return !animations.gotHitAnim.empty() && ai::playing(anim(), animations.gotHitAnim, chosenHit);
}

template <class K, class R>
bool Hunter<K, R>::meleeClipPlaying() const {
    return !animations.meleeAttackAnim.empty() && ai::playing(anim(), animations.meleeAttackAnim, chosenMelee);
}

// ============================================================================================
// [SECTION] start

template <class K, class R>
void Hunter<K, R>::onStart() {
    // The order matters: the model child, audio source, sphere and agent are found or created
    // first because the preparation below works on them, and StartInIdle() comes last because it
    // plays a clip whose wrap mode and speed have to be set by then.
    Object& self = object();
    ai::modelAndOrigin(self, bot, projectileOrigin);
    auto& g = generalParameters;
    ai::targetOrPlayer(self, g.target);
    AudioSource* a = ai::ownAudio(self);
    audio_ = a;
    SphereCollider* sc = ai::ownOrNew<SphereCollider>(self);
    shCollider = sc;
    NavMeshAgent* n = ai::ownOrNew<NavMeshAgent>(self);
    nav = n;

    // Preparation: audio range, clips, the agent.
    ai::soundRange(*a, soundsVolume._maxDistance);
    if (Animation* an = anim()) {
        const auto& m = animations;
        const auto& p = animationParameters;
        ai::prepareClips(an, m.chasingAnim, WrapMode::Loop, p.chasingAnimSpeed);
        ai::prepareClips(an, m.deathAnim, WrapMode::Once, p.deathAnimSpeed);
        ai::prepareClips(an, m.gotHitAnim, WrapMode::Once, p.gotHitAnimSpeed);
        ai::prepareClips(an, m.idleAnim, WrapMode::Loop, p.idleAnimSpeed);
        ai::prepareClip(an, m.jumpAnim, WrapMode::Default, 1);  // its speed is set while jumping
        ai::prepareClips(an, m.meleeAttackAnim, WrapMode::Once, p.meleeAnimSpeed);
        ai::prepareClip(an, m.rangedAttackAnim, WrapMode::Once, p.rangedAnimSpeed);
        ai::prepareClip(an, m.reloadAnim, WrapMode::Once, p.reloadAnimSpeed);
        ai::prepareClip(an, m.retreatAnim, WrapMode::Loop, p.retreatAnimSpeed);
        ai::prepareClips(an, m.wanderingAnim, WrapMode::Loop, ai::wanderAnimSpeed(p));
        ai::prepareClip(an, m.woundedIdle, WrapMode::Loop, p.woundedAnimSpeed);
    }
    const Ranges& rg = ranges();
    ai::driveAs(*n, rg, rg.patrolSpeed);

    // This sphere is the AI's sensing range. onTriggerStay() runs while the target's collider
    // touches it, and onTriggerExit() sends the AI idle when the target leaves. As a trigger it
    // reports contacts without pushing bodies away.
    sc->radius = rg.goIdleRadius;
    sc->isTrigger = true;

    Object* t = g.target.get();
    if (g.canHear) ai::listenTo(t, audioS, audioC);
    kind().layerWarnings(t);

    if (patrolMode == kWaypoints) {
        // The order of the group's children is the order of the circuit, since waypointCount
        // indexes this list. Clearing it first keeps a repeated start from doubling the circuit.
        wptransforms.clear();
        if (Object* grp = self.scene().findByName(waypointsGroup, true))
            for (Object* c : grp->children()) wptransforms.emplace_back(c);
    }
    kind().gatherOthers();
    // A view sphere in a crowd (the enemy also looks for allies in it) holds a few dozen bodies.
    found_.reserve(32);
    StartInIdle();
}

// Unlike GoIdle() this has no isIdle test, leaves the agent alone, and makes the idle sound the
// current loop even when the source is already playing something else.
template <class K, class R>
void Hunter<K, R>::StartInIdle() {
    isIdle = true;
    ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    if (sounds.idleSfx) ai::setAndPlay(src(), sounds.idleSfx, true, soundsVolume.idleVolume);
    else ai::loopOff(src());
}

// ============================================================================================
// [SECTION] frame steps

template <class K, class R>
void Hunter<K, R>::update() {
    Object* target = generalParameters.target.get();
    if (!target) return;
    const Ranges& rg = ranges();
    float dt = deltaTime();
    Object& self = object();

    // 1. Retreat trigger.
    if (generalParameters.canRetreat && generalParameters.botHealth <= generalParameters.retreatHealth && !isDead &&
        !isHit && !isretreat) {
        // Sight, and the hearing that goes with it, hang on onTriggerStay(), so switching the
        // sphere off makes a retreating AI stop noticing its target. isretreat is set before
        // GoRetreat() because it keeps this block from running again and tells GoChase() to leave
        // the sounds to RetreatAnim().
        if (SphereCollider* sc = shCollider.get()) sc->setEnabled(false);
        isretreat = true;
        GoRetreat();
    }
    // 2. Off-mesh connections.
    offMeshStep();
    // 3. A companion that is no longer one.
    if constexpr (rules.fightsAllies) kind().dropLostCompanion();
    // 4. Distances.
    dist = distance(self.position(), target->position());
    if constexpr (rules.fightsAllies) kind().measureCompanion();
    // 5. Waypoint arrival.
    if (!waypointSwitch && agent() && remaining() <= rg.arrivalDistance) startIdleInWandering();
    // 6. Companion scan, health and fight.
    if constexpr (rules.fightsAllies) kind().companionStep();
    // 7. Removal after death.
    ai::removeWhenDone(self, isDead, generalParameters.disappearOnDeath,
                       !animations.deathAnim.empty() && ai::playing(anim(), animations.deathAnim, chosenDie), src(),
                       generalParameters.disappearDelay, removalScheduled_);
    // 8. Hit recovery.
    if (isHit && !hitClipPlaying() && !rotateUpdate && !isDead) {
        // The hit is over once its clip has ended and the AI has finished turning. GotHit() may
        // have stopped a MeleeDelay or RangedDelay before it could raise its switch, so the
        // switches are raised here; otherwise the AI could stay unable to attack.
        isHit = false;
        if constexpr (rules.peacefulPhase) kind().isNpc = false;  // provoked once its hit reaction is over
        rangedAttacksSwitch = meleeAttacksSwitch = wanderingSwitch = true;
        // A smart AI then walks to the position noted in lastTargetPos. gosearch makes
        // targetHidden() call GoSearch() until that spot is reached.
        if (intelligenceMode == kSmart && !isretreat) {
            if (agent()) agent()->setDestination(lastTargetPos);
            gosearch = true;
        }
    }
    // 9. A path that cannot be walked whole lets a new wander point be drawn.
    if (pathStat == int(NavPathStatus::Partial) || pathStat == int(NavPathStatus::Invalid)) wanderingSwitch = true;
    // 10, 11. Turning.
    if (alive()) {
        // Within 20 degrees of the target the turn counts as done and rotateUpdate falls. Hit
        // recovery in step 8 waits for that and runs earlier in the frame, so it follows one frame
        // later.
        ai::turnStep(self, rotateUpdate, target->position(), rg.lookAtSpeed, dt, 20, [&] {
            if (rules.stopAfterTurn && agent()) agent()->stop();
        });
    }
    if constexpr (rules.fightsAllies) kind().turnFromDefender(dt);
    // 12. Wander arrival.
    if (alive() && !wanderingSwitch && remaining() <= rg.arrivalDistance) startIdleInWandering();
    // 13. Death by a hit below zero.
    if (generalParameters.botHealth < 0) GoDeath();
    // 14. Effects and retreat arrival.
    effectCleanup();
    // GoRetreat() raises canMesure when it sends the agent off. The remaining distance means
    // nothing while the path is still being computed, hence the pathPending() test; lowering the
    // flag makes GoWounded() run once for that retreat.
    if (canMesure && agent() && !agent()->pathPending() && remaining() <= rg.arrivalDistance) {
        canMesure = false;
        GoWounded();
    }
}

template <class K, class R>
void Hunter<K, R>::offMeshStep() {
    ai::jumpStep(agent(), anim(), src(),
                 {animations.jumpAnim, animationParameters.jumpBlendTime, ranges().jumpSpeed, sounds.jumpSfx,
                  soundsVolume.jumpVolume},
                 playedJump);
}

template <class K, class R>
void Hunter<K, R>::effectCleanup() {
    if (rangedAttack.projectileFxPrefab)
        if (Object* f = fx.get()) ai::fadeParticles(*f);
    ai::hitFxCleanup(object(), generalParameters.hitParticleFx, hitfx, hitfxScheduled_);
}

// ============================================================================================
// [SECTION] perception

template <class K, class R>
void Hunter<K, R>::onTriggerStay(Collider& other) {
    // The sphere reports whatever touches it, and only a collider on the target's own object gets
    // past this test.
    Object* target = generalParameters.target.get();
    if (!alive() || !target || &other.object() != target) return;
    if constexpr (rules.fightsAllies)
        if (!kind().mainTarget) return;
    if constexpr (rules.peacefulPhase)
        if (kind().isNpc) {
            // Peaceful: about its business, blind to the player; only footsteps turn an idle one.
            patrol();
            if (generalParameters.canHear) Hearing();
            return;
        }
    // The idle loop begun by StartInIdle() is ended once, the first time the target is met. The
    // wander and chase loops start only on a silent source, so they would otherwise never be
    // heard.
    if (startSwitch) {
        startSwitch = false;
        ai::stopSound(src());
    }
    isExited = false;
    Object& self = object();
    // Every collider of the target counts (a sighting each); behind a wall it is hidden.
    bool ended = false;
    // The layer mask only narrows the candidates; the first lambda then accepts nothing but the
    // target itself.
    ai::perceive(self, {ranges().viewSphereCenter, ranges().viewSphereRadius, layers.targetUniqueLayer.bits,
                        layers.viewObstructionLayer.bits},
                 found_, [&](Object& o) { return &o == target; },
                 [&](Object&, bool clear) {
                     if (clear) targetSeen();
                     else targetHidden();
                     ended = !generalParameters.target || isDead;  // the step may have ended this enemy
                     return ended ? ai::Sight::Stop : ai::Sight::Next;
                 });
    if (ended) return;
    if (found_.empty()) targetHidden();
}

template <class K, class R>
void Hunter<K, R>::onTriggerExit(Collider& other) {
    Object* target = generalParameters.target.get();
    if (!alive() || !target || &other.object() != target) return;
    // isExited tells GotHit() that the AI is out of the chase, so an idle clip follows its hit
    // clip. Raising wanderingSwitch lets patrol() draw a new point later and keeps step 12 of
    // update() from taking the stopped agent for one that has arrived.
    isExited = true;
    GoIdleFromExit();
    if (agent()) agent()->stop();
    wanderingSwitch = true;
}

// Handles a pass without a clear view. Both attack delays are stopped and their switches raised in
// their place, and isDetected and played are re-armed so the next sighting sounds again. A smart
// AI then searches, first for a position already noted (gosearch), then for the target it has just
// lost (cancheck); with neither, or without that intelligence, it patrols and listens.
template <class K, class R>
void Hunter<K, R>::targetHidden() {
    ai::muzzleCleanup(fx);
    stop("MeleeDelay");
    stop("RangedDelay");
    isDetected = true;
    rangedAttacksSwitch = meleeAttacksSwitch = true;
    played = false;
    if (intelligenceMode == kSmart) {
        if (gosearch && !isHit) {
            GoSearch();
            return;
        }
        // targetSeen() raises cancheck and onetimecheck together. onetimecheck lets the
        // destination be set only once after sight is lost, so the AI walks to where the target
        // was at that moment instead of following someone it cannot see. GoSearch() lowers
        // cancheck on arrival.
        if (cancheck && !isHit) {
            if (onetimecheck) {
                onetimecheck = false;
                if (agent()) agent()->setDestination(generalParameters.target->position());
            }
            GoSearch();
            return;
        }
    }
    patrol();
    // Hearing comes after patrol() so that a sound heard replaces the destination patrol() may
    // just have set.
    if (generalParameters.canHear) Hearing();
}

// Called over and over, so walking is guarded by switches: Wandering() and PatrolWayPoint() lower
// theirs when a leg begins, and IdleInWandering() raises it after the pause. Without them the
// destination and the clip would be set anew on each call.
template <class K, class R>
void Hunter<K, R>::patrol() {
    switch (patrolMode) {
        case kInPlace: GoIdle(); break;
        case kWaypoints:
            if (wptransforms.empty()) {
                // Nothing to walk: the enemy stands where it is (told once).
                if (!waypointsWarned_) {
                    waypointsWarned_ = true;
                    log().warn("AI " + object().name() + " patrols waypoints but the object \"" + waypointsGroup +
                               "\" is missing or has no children; it stands in place");
                }
                GoIdle();
            } else if (waypointSwitch && !hitClipPlaying()) {
                if (agent()) agent()->speed = ranges().patrolSpeed;
                PatrolWayPoint();
            }
            break;
        case kDynamicWandering:
            if (wanderingSwitch && !hitClipPlaying()) {
                if (agent()) agent()->speed = ranges().patrolSpeed;
                Wandering();
            }
            break;
        default: break;
    }
}

// Runs for each clear sighting and resets what the other states left behind. The patrol switches
// go up so that patrol can resume later, the noted search is dropped, and a waiting pause is
// stopped before it can finish in the middle of the fight. cancheck and onetimecheck arm the one
// walk to the target for when it is lost. Then the AI alerts others, sets its destination and
// engages.
template <class K, class R>
void Hunter<K, R>::targetSeen() {
    waypointSwitch = wanderingSwitch = true;
    if (rules.sightRestartsCircuit) waypointCount = 0;
    isIdle = false;
    gosearch = false;
    stop("IdleInWandering");
    cancheck = onetimecheck = true;
    if (generalParameters.canAlert) {
        // played keeps the alert to one sound per sighting; targetHidden() lowers it again.
        if (!played && sounds.alertSfx) {
            played = true;
            ai::oneShot(src(), sounds.alertSfx, ai::alertVolume(soundsVolume));
        }
        kind().alertOthersOnSight();
    }
    // Read only after the others were alerted, since that runs further code and the target may be
    // gone by now.
    Object* target = generalParameters.target.get();
    if (!target) return;
    // While a hit is being taken, or a melee clip that must be played out is running, the agent
    // keeps its old destination instead of being sent after the target.
    if (!isHit && !(meleeAttack.forceMeleeConclude && meleeClipPlaying()))
        if (agent()) agent()->setDestination(target->position());
    // On an off-mesh link the jump uses its own speed, see offMeshStep(), so the chase speed is
    // not written over it.
    if (agent() && !onLink()) agent()->speed = ranges().chasingSpeed;
    engage(target);
}

template <class K, class R>
void Hunter<K, R>::approach(Object* t) {
    if (!isHit && !animations.gotHitAnim.empty() && !hitClipPlaying() && agent()) agent()->setDestination(t->position());
}

// Chooses between blow, shot and chase by the agent's remaining distance r, not the straight
// distance. In mixed mode with an arrival distance of 2 and a shoot distance of 10, r = 1.5 or
// exactly 2 gives a blow, 6 a shot and 12 a chase. A branch that leaves an attack stops its delay
// and raises its switch, because the stopped sequence no longer can.
template <class K, class R>
void Hunter<K, R>::engage(Object* t) {
    if (!t) return;
    Object& self = object();
    float r = remaining();
    const float arrive = ranges().arrivalDistance, shoot = rangedAttack.shootDistance;
    // With forceMeleeConclude a running melee clip holds back the shot in mixed mode and the chase
    // in melee mode until the clip has ended.
    bool concluding = meleeAttack.forceMeleeConclude && meleeClipPlaying();
    switch (attackMode) {
        case kMeleeRanged:
            approach(t);
            if (arrive < r && r <= shoot) {
                stop("MeleeDelay");
                meleeAttacksSwitch = true;
                if (!concluding) {
                    ai::haltAndLevel(self, agent());
                    GoRanged();
                }
            } else if (r > shoot) {
                stopAll();
                meleeAttacksSwitch = rangedAttacksSwitch = true;
                ai::muzzleCleanup(fx);
                if (!isHit && agent()) agent()->resume();
                GoChase();
            } else {
                stop("RangedDelay");
                rangedAttacksSwitch = true;
                ai::muzzleCleanup(fx);
                ai::haltAndLevel(self, agent());
                GoMelee();
            }
            break;
        case kRanged:
            approach(t);
            if (r <= shoot) {
                ai::haltAndLevel(self, agent());
                GoRanged();
            } else {
                stop("RangedDelay");
                rangedAttacksSwitch = true;
                ai::muzzleCleanup(fx);
                if (!isHit && agent()) agent()->resume();
                GoChase();
            }
            break;
        default:  // Melee
            if (r <= arrive) {
                ai::haltAndLevel(self, agent());
                GoMelee();
            } else {
                stop("MeleeDelay");
                meleeAttacksSwitch = true;
                if (!concluding) {
                    if (!isHit && agent()) agent()->resume();
                    GoChase();
                }
            }
            break;
    }
}

// Range is tested before the sources are polled. A peaceful NPC only turns its head to the noise,
// and only while idle. Otherwise the target's present position becomes the destination, and
// gosearch has a smart AI walk there on its next hidden pass.
template <class K, class R>
void Hunter<K, R>::Hearing() {
    if (dist > ranges().hearingDistance || !ai::hears(audioS, audioC)) return;
    if constexpr (rules.peacefulPhase)
        if (kind().isNpc) {
            if (isIdle) ai::turnToward(object(), generalParameters.target->position(), ranges().lookAtSpeed, deltaTime());
            return;
        }
    lastTargetPos = generalParameters.target->position();
    if (agent()) agent()->setDestination(lastTargetPos);
    gosearch = true;
}

// Takes the target's present position as the place to search and ends an NPC's peaceful phase. A
// playing hit clip blocks it. Unlike AlertOnHit() it leaves alerted as it was, so by itself it
// adds no second leg to the search.
template <class K, class R>
void Hunter<K, R>::AlertOnSight() {
    if (hitClipPlaying()) return;
    if constexpr (rules.peacefulPhase) kind().isNpc = false;
    Object* t = generalParameters.target.get();
    if (!t) return;
    lastTargetPos = t->position();
    if (agent()) agent()->setDestination(lastTargetPos);
    gosearch = true;
}

// ============================================================================================
// [SECTION] movement

template <class K, class R>
void Hunter<K, R>::GoIdle() {
    // patrol() calls this repeatedly, and this test keeps the idle clip from being drawn anew each
    // time. Code that sets the AI moving must lower isIdle, as targetSeen() and GoRetreat() do, or
    // the next GoIdle() does nothing.
    if (isIdle) return;
    isIdle = true;
    // An agent crossing a link is left to finish the crossing unless the rules say otherwise.
    if (agent() && (rules.idleOnLinkToo || !onLink())) agent()->stop();
    bool shooting = animations.rangedAttackAnim && ai::playing(anim(), animations.rangedAttackAnim);
    if (!rules.idleKeepsHitAndShot || (!hitClipPlaying() && !shooting))
        ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    if (sounds.idleSfx) ai::playUnlessPlaying(src(), sounds.idleSfx, soundsVolume.idleVolume);
    else ai::loopOff(src());
}

// Neither tests nor sets isIdle, and replaces the current sound outright, so a chase loop ends as
// soon as the target leaves the sphere.
template <class K, class R>
void Hunter<K, R>::GoIdleFromExit() {
    ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    if (sounds.idleSfx) ai::setAndPlay(src(), sounds.idleSfx, true, soundsVolume.idleVolume);
    else ai::stopSound(src());
}

// Makes a single draw per call. When the point cannot be reached the switch goes back up and the
// next patrol() call draws again, so a cramped spot costs one try at a time instead of a loop.
template <class K, class R>
void Hunter<K, R>::Wandering() {
    if (rules.wanderClearsIdle) isIdle = false;
    wanderingSwitch = false;
    if (ai::wanderPoint(object(), ranges().wanderingRadius, rPosition) && agent()) {
        agent()->setDestination(rPosition);
        agent()->resume();
        GoWanderAnim();
    } else {
        wanderingSwitch = true;
    }
}

// Only sets out for the current waypoint; the count moves on in IdleInWandering() after arrival. A
// leg cut short by a sighting is therefore walked again to the same waypoint, unless the rules
// restart the circuit.
template <class K, class R>
void Hunter<K, R>::PatrolWayPoint() {
    waypointSwitch = false;
    // Brings a count outside the list back to the first waypoint before it is used as an index.
    if (waypointCount < 0 || size_t(waypointCount) >= wptransforms.size()) waypointCount = 0;
    Object* wp = wptransforms.empty() ? nullptr : wptransforms[size_t(waypointCount)].get();
    if (wp && agent()) agent()->setDestination(wp->position());
    if (rules.patrolResumes && agent()) agent()->resume();
    GoWanderAnim();
}

template <class K, class R>
void Hunter<K, R>::GoWanderAnim() {
    // The drawn index is kept in chosenWander so that RangedDelay() can later stop exactly this
    // clip.
    ai::playRandom(anim(), animations.wanderingAnim, animationParameters.wanderBlendingTime, &chosenWander);
    if (!sounds.wanderingSfx) {
        ai::stopSound(src());
        return;
    }
    // The wander loop starts only on a silent source, so a chase sound still running has to be
    // stopped first. While playedJump is set the wander loop does not start.
    if (ai::isClip(src(), sounds.chasingSfx)) ai::stopSound(src());
    if (src() && !src()->isPlaying() && !playedJump) ai::setAndPlay(src(), sounds.wanderingSfx, true, soundsVolume.wanderingVolume);
}

template <class K, class R>
void Hunter<K, R>::idleInWanderingStart() {
    isIdle = true;
    bool shooting = animations.rangedAttackAnim && ai::playing(anim(), animations.rangedAttackAnim);
    if (!hitClipPlaying() && !shooting) ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    // With an interval of 0 there is no pause to fill, and IdleInWandering() would not stop the
    // sound afterwards, so none is begun.
    if (ranges().wanderingIdleInterval > 0) {
        if (sounds.idleSfx) ai::playUnlessPlaying(src(), sounds.idleSfx, soundsVolume.idleVolume);
        else ai::loopOff(src());
    }
}

// Steps 5 and 12 start a run in every frame in which their condition holds, so runs overlap
// during a pause; the first to reach its end ends them all. A run started while an earlier one
// waits (both wait the same interval) only ever replays the start, then is ended by the earlier
// one: that start is replayed here without a new run, so a pause holds one sequence frame instead
// of one for each of its frames.
template <class K, class R>
void Hunter<K, R>::startIdleInWandering() {
    if (Scheduler::current().isRunning(idleRun_) && object().activeInHierarchy()) {
        idleInWanderingStart();
        return;
    }
    idleRun_ = start("IdleInWandering", IdleInWandering());
}

template <class K, class R>
Sequence Hunter<K, R>::IdleInWandering() {
    idleInWanderingStart();
    const float interval = ranges().wanderingIdleInterval;
    co_await wait(interval);
    if (interval > 0) ai::stopSound(src());
    wanderingSwitch = true;
    // A lowered waypointSwitch means a waypoint leg has just ended, so the circuit moves on: with
    // three waypoints the count runs 0, 1, 2 and back to 0. Raising the switch lets patrol() start
    // the next leg.
    if (!waypointSwitch) {
        waypointSwitch = true;
        if (++waypointCount >= int(wptransforms.size())) waypointCount = 0;
    }
    // Another run of this name that is still waiting would otherwise raise the switches again in
    // the middle of the next leg.
    stop("IdleInWandering");
}

// Walks at chase speed to a destination set beforehand and is called on each hidden pass until the
// AI arrives. After AlertOnHit() there are two legs: the first ends at the struck ally, where
// alerted is lowered and the target's position becomes the new destination; the second arrival
// clears both search flags, and patrol takes over.
template <class K, class R>
void Hunter<K, R>::GoSearch() {
    NavMeshAgent* n = agent();
    if (n) {
        n->resume();
        n->speed = ranges().chasingSpeed;
    }
    GoChase();
    // hasPath() is needed because an agent without a path may read a remaining distance of 0,
    // which would end the search before it began.
    if (n && n->hasPath() && remaining() <= ranges().arrivalDistance) {
        if (alerted) {
            alerted = false;
            lastTargetPos = generalParameters.target->position();
            n->setDestination(lastTargetPos);
        } else {
            cancheck = false;
            gosearch = false;
        }
    }
}

template <class K, class R>
void Hunter<K, R>::GoChase() {
    if (!animations.chasingAnim.empty() && !onLink() && !hitClipPlaying())
        ai::playRandom(anim(), animations.chasingAnim, animationParameters.chaseBlendingTime, &chosenChase);
    // During a retreat this method supplies only the clip; RetreatAnim() chooses the sounds
    // itself.
    if (isretreat) return;
    AudioSource* s = src();
    // The wander sound is left to run out, and a later call starts the chase loop once the source
    // is silent.
    if (ai::isClip(s, sounds.wanderingSfx)) ai::loopOff(s);
    if (sounds.chasingSfx) {
        if (s && !s->isPlaying() && !isHit && !playedJump) ai::setAndPlay(s, sounds.chasingSfx, true, soundsVolume.chaseVolume);
    } else if (!sounds.detectionSfx) {
        ai::loopOff(s);
    }
    // isDetected is raised again when the target is hidden, so the detection sound plays once per
    // sighting and not on each pass. A hit postpones it.
    if (isDetected && sounds.detectionSfx && !isHit) {
        ai::oneShot(s, sounds.detectionSfx, soundsVolume.detectionVolume);
        isDetected = false;
    }
}

// ============================================================================================
// [SECTION] attacks

template <class K, class R>
void Hunter<K, R>::GoMelee() {
    if constexpr (rules.fightsAllies)
        if (!kind().mainTarget) {
            kind().meleeCompanion();
            return;
        }
    Object* t = generalParameters.target.get();
    // dist is the straight distance measured in update(). With a meleeReach of 1.5 and an arrival
    // distance of 2, a blow may start up to 3 units away. The switch stays down until MeleeDelay()
    // has waited out its interval, so repeated calls start one blow at a time.
    if (t && dist <= rules.meleeReach * ranges().arrivalDistance && meleeAttacksSwitch) {
        meleeAttacksSwitch = false;
        ai::faceFlat(object(), t->position());
        start("MeleeDelay", MeleeDelay());
    }
}

// Carries out one blow. chosenMelee ties clip, sound and damage together by index, and the damage
// lands at a fraction of the clip: 0.5 of a 1.2 second clip means a wait of 0.6 seconds. Reach is
// tested at that moment, so a target that has stepped away is missed. Without clips the blow lands
// at once, with its damage drawn at random from the list.
template <class K, class R>
Sequence Hunter<K, R>::MeleeDelay() {
    const Anims& m = animations;
    const MeleeRec& ma = meleeAttack;
    // A blow of damage d lands when the opponent is still in reach.
    auto land = [](Hunter& self, float d) {
        if (self.remaining() > self.ranges().arrivalDistance) return;
        if constexpr (rules.fightsAllies)
            if (!self.kind().mainTarget) {
                self.kind().strikeCompanion(d);
                return;
            }
        if (Object* t = self.generalParameters.target.get()) sendMessage(t, self.meleeAttack.damageMethodName, Value::of(d));
    };
    auto detection = [](Hunter& self) {
        if (self.isDetected && self.sounds.detectionSfx && !self.isHit) {
            ai::oneShot(self.src(), self.sounds.detectionSfx, self.soundsVolume.detectionVolume);
            self.isDetected = false;
        }
    };
    if (!m.meleeAttackAnim.empty()) {
        ai::playRandom(anim(), m.meleeAttackAnim, animationParameters.meleeBlendingTime, &chosenMelee);
        // Queued behind the blow so that the AI has something to play during the interval; with an
        // interval of 0 the next blow can follow directly.
        if (ma.meleeAttacksInterval > 0 && !m.idleAnim.empty())
            ai::queueRandom(anim(), m.idleAnim, animationParameters.idleBlendingTime);
        if (sounds.chasingSfx) ai::loopOff(src());
        if (!sounds.meleeAttackSfx.empty()) {
            if (size_t(chosenMelee) < sounds.meleeAttackSfx.size())
                ai::oneShot(src(), sounds.meleeAttackSfx[size_t(chosenMelee)], soundsVolume.meleeAttackVolume);
        } else if (!sounds.detectionSfx) {
            ai::loopOff(src());
        }
        detection(*this);
        co_await wait(ma.damageTimeNormalized * ai::clipLength(m.meleeAttackAnim[size_t(chosenMelee)]));
        // A damage list shorter than the clip list deals nothing for the missing entries.
        float d = size_t(chosenMelee) < ma.meleeAttackDamage.size() ? ma.meleeAttackDamage[size_t(chosenMelee)] : 0.0f;
        land(*this, d);
    } else {
        if (!sounds.meleeAttackSfx.empty()) {
            if (sounds.chasingSfx) ai::loopOff(src());
            if (size_t(chosenMelee) < sounds.meleeAttackSfx.size())
                ai::oneShot(src(), sounds.meleeAttackSfx[size_t(chosenMelee)],
                            rules.clipLessMeleeFullVolume ? 1.0f : soundsVolume.meleeAttackVolume);
        } else {
            ai::stopSound(src());
        }
        detection(*this);
        if (!ma.meleeAttackDamage.empty())
            land(*this, ma.meleeAttackDamage[size_t(random().range(0, int(ma.meleeAttackDamage.size())))]);
    }
    co_await wait(ma.meleeAttacksInterval);
    meleeAttacksSwitch = true;
}

// The choice between a shot and a reload is left to ai::nextShot(), which gets both as callbacks.
// The sequences start on this object, so stop() and stopAll() here can end them.
template <class K, class R>
void Hunter<K, R>::GoRanged() {
    ai::nextShot(object(), rangedAttacksSwitch, rotateUpdate || isHit, reloadCount, rangedAttack.reloadTimes, fx,
                 kind().opponent(), [&] { start("Reload", Reload()); }, [&] { start("RangedDelay", RangedDelay()); });
}

// Stops the wander, idle and chase clips before queueing the shot, because a queued clip waits for
// the ones already playing and a looping clip does not end by itself. The projectile leaves after
// a fraction of the shot clip: a launch time of 0.4 on a 2 second clip waits 0.8 seconds. The
// switch goes up only after the attack interval.
template <class K, class R>
Sequence Hunter<K, R>::RangedDelay() {
    Animation* a = anim();
    const Anims& m = animations;
    if (!m.wanderingAnim.empty() && size_t(chosenWander) < m.wanderingAnim.size())
        ai::stopClip(a, m.wanderingAnim[size_t(chosenWander)]);
    for (const ClipRef& c : m.idleAnim) ai::stopClip(a, c);
    // Under shotStopsAnyChase the clip is stopped whether it plays or not, so its index must be
    // checked against the list here; otherwise playing() covers that, as a bad index counts as not
    // playing.
    bool stopChase = rules.shotStopsAnyChase ? size_t(chosenChase) < m.chasingAnim.size()
                                             : ai::playing(a, m.chasingAnim, chosenChase);
    if (stopChase) ai::stopClip(a, m.chasingAnim[size_t(chosenChase)]);
    ai::crossFadeQueued(a, m.rangedAttackAnim, animationParameters.rangedBlendingTime);
    // Without a shot clip the projectile leaves at once.
    co_await wait(rangedAttack.projectileLaunchTime * ai::clipLength(m.rangedAttackAnim));
    ai::launch(object(), src(), sounds.rangedAttackSfx, soundsVolume.rangedAttackVolume, rangedAttack,
               sounds.projectileImpactSfx, projectileOrigin.get(), pro, fx, [&](ai::Shot& s) {
                   s.opponent = kind().opponent();
                   s.playerTarget = generalParameters.target.get();
                   s.damageMethodName = rangedAttack.damageMethodName;
               });
    co_await wait(rangedAttack.rangedAttackInterval);
    rangedAttacksSwitch = true;
}

template <class K, class R>
Sequence Hunter<K, R>::Reload() {
    return ai::reload(anim(), src(),
                      {animations.reloadAnim, animationParameters.reloadBlendingTime, sounds.reloadSfx, soundsVolume.reloadVolume},
                      reloadCount, rangedAttacksSwitch);
}

// ============================================================================================
// [SECTION] hits

template <class K, class R>
void Hunter<K, R>::hitEffect() {
    if (Object* h = ai::spawnHitEffect(object(), generalParameters.hitParticleFx, agent())) hitfx = h;
}

// Hands ai::takeHit() the steps of a hit as callbacks: drop ends the current action, clip shows
// the reaction, GoDeath() ends the AI and react marks it as hit. When takeHit() returns false
// nothing more happens, and the others are not alerted.
template <class K, class R>
void Hunter<K, R>::GotHit(float healthAmount) {
    Object* target = generalParameters.target.get();
    auto drop = [&] {
        ai::muzzleCleanup(fx);
        stopAll();
        // A lowered wanderingSwitch means the AI was on a wander leg or in its pause, so it is
        // made to turn toward its target.
        if (!wanderingSwitch) rotateUpdate = true;
        if (target) lastTargetPos = target->position();
    };
    auto clip = [&] { ai::playRandom(anim(), animations.gotHitAnim, animationParameters.hitBlendingTime, &chosenHit); };
    auto react = [&] {
        // An idle AI, or one whose target has left the sphere, has no chase to return to, so an
        // idle clip follows the hit clip and the AI turns to face the target. isHit is set in
        // either case and stays up until step 8 of update() lowers it.
        if (isExited || isIdle) {
            ai::queueRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
            rotateUpdate = true;
        }
        isHit = true;
    };
    if (!ai::takeHit(object(), generalParameters.botHealth, healthAmount, agent(), src(), sounds.gotHitSfx,
                     soundsVolume.gotHitVolume, generalParameters.hitParticleFx, hitfx, drop, clip, [&] { GoDeath(); }, react))
        return;
    if (generalParameters.canAlert) {
        if (sounds.alertSfx && kind().hasOthers()) ai::oneShot(src(), sounds.alertSfx, ai::alertVolume(soundsVolume));
        kind().alertOthersOnHit();
    }
}

// Sends this AI to the struck one first. alerted makes GoSearch() go on from there to the target
// instead of ending the search.
template <class K, class R>
void Hunter<K, R>::AlertOnHit(Object* hitenemy) {
    if (!hitenemy) return;
    if constexpr (rules.peacefulPhase) kind().isNpc = false;
    lastTargetPos = hitenemy->position();
    if (agent()) agent()->setDestination(lastTargetPos);
    alerted = true;
    gosearch = true;
}

// ============================================================================================
// [SECTION] retreat

template <class K, class R>
void Hunter<K, R>::GoRetreat() {
    // canMesure is raised only when there is a destination to arrive at. A cornered AI goes
    // straight to GoWounded() and leaves the flag alone, so this call does not make step 14 of
    // update() repeat it.
    isIdle = false;
    if (ai::retreatPoint(object(), ranges().retreatDistance, rPosition) && agent()) {
        agent()->setDestination(rPosition);
        agent()->resume();
        canMesure = true;
        RetreatAnim();
    } else {
        // Cornered: nowhere to go, so it stays wounded where it stands.
        GoWounded();
    }
}

// The retreat clip and sound each fall back to those of the chase. GoChase() then plays only the
// clip, because isretreat is already set, and the sound is chosen below in both cases.
template <class K, class R>
void Hunter<K, R>::RetreatAnim() {
    if (!animations.retreatAnim) {
        GoChase();
    } else if (!onLink() && !hitClipPlaying()) {
        ai::crossFade(anim(), animations.retreatAnim, animationParameters.retreatBlendingTime);
    }
    AudioSource* s = src();
    if (ai::isClip(s, sounds.wanderingSfx)) ai::loopOff(s);
    // The volume must follow the same choice as the sound, or a chase sound would play at the
    // retreat's volume.
    const SoundRef& snd = sounds.retreatSfx ? sounds.retreatSfx : sounds.chasingSfx;
    float vol = sounds.retreatSfx ? soundsVolume.retreatVolume : soundsVolume.chaseVolume;
    if (!snd) {
        if (!sounds.detectionSfx) ai::loopOff(s);
        return;
    }
    if (s && !s->isPlaying() && !isHit && !playedJump) ai::setAndPlay(s, snd, true, vol);
}

// Falls back step by step: the wounded clip, else a random idle clip; the wounded sound, else the
// idle sound, else silence. The source is not asked whether it is playing, so a retreat sound
// gives way at once.
template <class K, class R>
void Hunter<K, R>::GoWounded() {
    if (animations.woundedIdle) ai::crossFade(anim(), animations.woundedIdle, animationParameters.woundedBlendingTime);
    else ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    if (sounds.woundedIdle) ai::setAndPlay(src(), sounds.woundedIdle, true, soundsVolume.woundedVolume);
    else if (sounds.idleSfx) ai::setAndPlay(src(), sounds.idleSfx, true, soundsVolume.idleVolume);
    else ai::stopSound(src());
}

// ============================================================================================
// [SECTION] death

template <class K, class R>
void Hunter<K, R>::GoDeath() {
    // ai::die() runs the death itself; this method supplies the kind's values and callbacks for
    // the messages, the clean-up, the ragdoll and the death clip.
    Object& self = object();
    auto& g = generalParameters;
    auto lastWords = [&] {
        if constexpr (rules.deathMessages) {
            auto sendDown = [](Object* root, const std::string& msg) {
                if (!root) return;
                // Walks the hierarchy with its own stack, parent before children. The children are
                // read after the parent has had its message, so changes the handler makes to them
                // are taken into account.
                std::vector<Object*> todo{root};
                while (!todo.empty()) {
                    Object* o = todo.back();
                    todo.pop_back();
                    sendMessage(o, msg);
                    for (Object* c : o->children()) todo.push_back(c);
                }
            };
            if (!g.MessageTargetOnDeath.empty()) sendDown(g.target.get(), g.MessageTargetOnDeath);
            if (!g.MessageAiOnDeath.empty()) sendDown(&self, g.MessageAiOnDeath);
        }
    };
    ai::die(self, *this, g.botHealth, isDead, agent(), src(),
            {.dieSfx = sounds.dieSfx,
             .dieVolume = soundsVolume.dieVolume,
             .toDefaultLayer = rules.deathToDefaultLayer,
             .ragdollify = g.ragdollifyOnDeath,
             .ragdollWithClip = g.ragdollPlayDieAnim && !animations.deathAnim.empty(),
             .disappearOnDeath = g.disappearOnDeath,
             .perception = shCollider.get(),
             .leave = &g.leaveGoOnDeath,
             .leaveOffset = g.leaveGoOffset,
             .hitFx = g.hitParticleFx,
             .bloodDecal = g.bloodDecalDead},
            hitfx, lastWords,
            [&] {
                rotateUpdate = false;
                ai::muzzleCleanup(fx);
            },
            [&](bool withClip) { withClip ? GoRagdoll() : GoRagdollDirect(); },
            [&] { ai::playRandom(anim(), animations.deathAnim, animationParameters.deathBlendingTime, &chosenDie); });
}

template <class K, class R>
void Hunter<K, R>::GoRagdoll() {
    // The ragdoll needs the clip itself, so one is picked here instead of being played by
    // playRandom(). An empty list gives an empty ClipRef. A negative ragdollBlend in the rules
    // means the death blending time is used: -1 takes that time, while 0.3 is used as it stands.
    const ClipRef* c = ai::pick(animations.deathAnim, &chosenDie);
    ai::ragdollOf(object(), anim(), c ? *c : ClipRef(), generalParameters.ragdollPrefab,
                  rules.ragdollBlend < 0 ? animationParameters.deathBlendingTime : rules.ragdollBlend);
}

template <class K, class R>
void Hunter<K, R>::GoRagdollDirect() {
    ai::ragdollOf(object(), anim(), ClipRef(), generalParameters.ragdollPrefab, 0);
}

// ============================================================================================
// [SECTION] waypoint editing

template <class K, class R>
void Hunter<K, R>::AddWay() {
    if (patrolMode != kWaypoints) {
        log().warn(rules.addWayLog);
        return;
    }
    Scene& sc = object().scene();
    // Remembers the group's name as it is now, so that ChangeName() can still find the group after
    // waypointsGroup has been edited.
    previous = waypointsGroup;
    Object* grp = sc.findByName(waypointsGroup, true);
    if (!grp) grp = sc.createObject(waypointsGroup);
    // The list is one slot longer than the number of waypoints, so its size gives the next name:
    // size 1 makes WP0, size 3 makes WP2. It must hold at least one slot, which is how IniWP()
    // leaves it.
    size_t n = wayPoints.size() - 1;
    Object* wp = sc.createObject("WP" + std::to_string(n));
    wayPoints.back() = wp;
    Vec3 at;
    // The first waypoint goes one unit ahead of the AI in its own frame, a later one the same way
    // ahead of the waypoint before it. When that one no longer exists, its remembered position is
    // used.
    if (wayPoints.size() == 1) at = object().transformPoint({0, 0, 1});
    else if (Object* last = latestWp.get()) at = last->transformPoint({0, 0, 1});
    else at = latestPos;
    wp->setPosition(at);
    wp->setParent(grp, true);
    latestWp = wp;
    latestPos = wp->position();
    wayPoints = std::vector<ObjectRef>(wayPoints.size() + 1);
}

template <class K, class R>
void Hunter<K, R>::DeleteWP() {
    // A size of 1 is just the spare slot, with nothing to delete. Otherwise the last waypoint is
    // numbered size - 2: a list of 4 holds WP0 to WP2, and WP2 goes.
    if (patrolMode != kWaypoints || wayPoints.size() < 2) return;
    Scene& sc = object().scene();
    if (Object* grp = sc.findByName(waypointsGroup, true))
        if (Object* wp = grp->child("WP" + std::to_string(wayPoints.size() - 2))) {
            // Gone at once for look-ups; the engine frees it at the end of the frame.
            wp->setParent(nullptr);
            wp->setName("");
            wp->setActive(false);
            sc.destroy(wp);
        }
    latestWp = wayPoints.size() >= 3 ? wayPoints[wayPoints.size() - 3] : ObjectRef();
    wayPoints = std::vector<ObjectRef>(wayPoints.size() - 1);
}

template <class K, class R>
void Hunter<K, R>::IniWP() {
    if (patrolMode != kWaypoints) return;
    Scene& sc = object().scene();
    if (Object* grp = sc.findByName(waypointsGroup, true)) {
        // The group is freed only at the end of the frame. Taking its name away first makes an
        // AddWay() in the same frame create a new group instead of finding this one.
        grp->setName("");
        grp->setActive(false);
        sc.destroy(grp);
    }
    wayPoints = std::vector<ObjectRef>(1);
}

template <class K, class R>
void Hunter<K, R>::ShowHide() {
    if (patrolMode == kWaypoints) showHide = !showHide;
}

template <class K, class R>
void Hunter<K, R>::ChangeName() {
    if (Object* o = object().scene().findByName(previous, true)) o->setName(waypointsGroup);
}

// ============================================================================================
// [SECTION] the kinds

template class Hunter<AdvancedAiEnemy, EnemyRules>;
// The member bodies are in this source file, so a further kind needs its own instantiation here;
// without it, code using that kind would not link.
template class Hunter<AdvancedAiNpcAggressive, AggressiveRules>;

}  // namespace nr::ai
