#include "ai/AdvancedAiEnemy.h"

#include <cmath>

#include "ai/AiBody.h"
#include "ai/AiSteps.h"
#include "ai/Projectile.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

namespace nr {

namespace {
using Self = AdvancedAiEnemy;
const TypeInfo& kRegistered = reg::registerType<AdvancedAiEnemy>("GameBehaviour", ai::join({
    {NR_FIELD(alerted)},
    ai::record<&Self::animationParameters>("animationParameters"),
    ai::record<&Self::animations>("animations"),
    {NR_FIELD(attackMode), NR_FIELD(audioC), NR_FIELD(audioS), NR_FIELD(bot), NR_FIELD(canMesure), NR_FIELD(cancheck),
     NR_FIELD(chosenChase), NR_FIELD(chosenDie), NR_FIELD(chosenHit), NR_FIELD(chosenMelee), NR_FIELD(chosenWander),
     NR_FIELD(comHealth), NR_FIELD(companionGo), NR_FIELD(dPositionn), NR_FIELD(dist), NR_FIELD(dist2),
     NR_FIELD(enemies), NR_FIELD(fx)},
    ai::record<&Self::generalParameters>("generalParameters"),
    {NR_FIELD(goCompanion), NR_FIELD(gosearch), NR_FIELD(hitfx), NR_FIELD(intelligenceMode), NR_FIELD(isDead),
     NR_FIELD(isDetected), NR_FIELD(isExited), NR_FIELD(isHit), NR_FIELD(isIdle), NR_FIELD(isretreat),
     NR_FIELD(lastTargetPos), NR_FIELD(latestPos), NR_FIELD(latestWp)},
    ai::record<&Self::layers>("layers"),
    {NR_FIELD(linesColor), NR_FIELD(mainTarget)},
    ai::record<&Self::meleeAttack>("meleeAttack"),
    {NR_FIELD(meleeAttacksSwitch), NR_FIELD(nav)},
    ai::record<&Self::navigationRanges>("navigationRanges"),
    {NR_FIELD(onetimecheck), NR_FIELD(pathStat), NR_FIELD(patrolMode), NR_FIELD(played), NR_FIELD(playedJump),
     NR_FIELD(previous), NR_FIELD(pro), NR_FIELD(projectileOrigin), NR_FIELD(rPosition)},
    ai::record<&Self::rangedAttack>("rangedAttack"),
    {NR_FIELD(rangedAttacksSwitch), NR_FIELD(reloadCount), NR_FIELD(rotateUpdate), NR_FIELD(rotateUpdateFromDefender),
     NR_FIELD(shCollider), NR_PROP("showHide", showHideProp)},
    ai::record<&Self::sounds>("sounds"),
    ai::record<&Self::soundsVolume>("soundsVolume"),
    {NR_FIELD(startSwitch), NR_FIELD(wanderingSwitch), NR_FIELD(wayPoints), NR_FIELD(waypointCount),
     NR_FIELD(waypointSwitch), NR_FIELD(waypointsGroup), NR_FIELD(wptransforms), NR_PROP("enemyCount", enemyCount),
     NR_OP(AlertOnSight), NR_OP(AlertOnHit), NR_OP(GotHit), NR_OP(Damage), NR_OP(GotHitFromDefender),
     NR_OP(GetPosition), NR_OP(AddWay), NR_OP(DeleteWP), NR_OP(IniWP), NR_OP(ShowHide), NR_OP(ChangeName),
     NR_OP(IdleInWandering), NR_OP(MeleeDelay), NR_OP(RangedDelay), NR_OP(Reload)},
}));

constexpr const char* kDefender = "AdvancedAiDefender";
constexpr const char* kCompanion = "AdvancedAiCompanion";
}  // namespace

Animation* AdvancedAiEnemy::anim() const { return ai::modelPlayer(bot); }

float AdvancedAiEnemy::remaining() const {
    NavMeshAgent* n = agent();
    return n ? n->remainingDistance() : 0.0f;
}

bool AdvancedAiEnemy::onLink() const {
    NavMeshAgent* n = agent();
    return n && n->isOnOffMeshLink();
}

bool AdvancedAiEnemy::hitClipPlaying() const {
    return !animations.gotHitAnim.empty() && ai::playing(anim(), animations.gotHitAnim, chosenHit);
}

bool AdvancedAiEnemy::meleeClipPlaying() const {
    return !animations.meleeAttackAnim.empty() && ai::playing(anim(), animations.meleeAttackAnim, chosenMelee);
}

Object* AdvancedAiEnemy::opponent() const {
    return mainTarget ? generalParameters.target.get() : companionGo.get();
}

// ============================================================================================
// [SECTION] start

void AdvancedAiEnemy::onStart() {
    Object& self = object();
    const auto& kids = self.children();
    if (kids.size() > 0) bot = kids[0];
    if (kids.size() > 1) projectileOrigin = kids[1];
    if (kids.size() > 0 && kids[0]->name() == "_ProjectileOrigin") {
        bot = kids.size() > 1 ? kids[1] : nullptr;
        projectileOrigin = kids[0];
    }
    general& g = generalParameters;
    if (!g.target) {
        if (Object* p = findWithTag("Player")) g.target = p;
        else log().warn("You forgot to assign a target transform to your AI: " + self.name());
    }
    AudioSource* a = self.get<AudioSource>();
    if (!a) {
        a = self.add<AudioSource>();
        a->playOnAwake = false;
    }
    audio_ = a;
    SphereCollider* sc = self.get<SphereCollider>();
    if (!sc) sc = self.add<SphereCollider>();
    shCollider = sc;
    NavMeshAgent* n = self.get<NavMeshAgent>();
    if (!n) n = self.add<NavMeshAgent>();
    nav = n;

    // Preparation: audio range, clips, the agent.
    a->maxDistance = soundsVolume._maxDistance;
    a->setLinearRolloff();
    if (Animation* an = anim()) {
        const animgroup& m = animations;
        const animpara& p = animationParameters;
        ai::prepareClips(an, m.chasingAnim, WrapMode::Loop, p.chasingAnimSpeed);
        ai::prepareClips(an, m.deathAnim, WrapMode::Once, p.deathAnimSpeed);
        ai::prepareClips(an, m.gotHitAnim, WrapMode::Once, p.gotHitAnimSpeed);
        ai::prepareClips(an, m.idleAnim, WrapMode::Loop, p.idleAnimSpeed);
        ai::prepareClip(an, m.jumpAnim, WrapMode::Default, 1);  // its speed is set while jumping
        ai::prepareClips(an, m.meleeAttackAnim, WrapMode::Once, p.meleeAnimSpeed);
        ai::prepareClip(an, m.rangedAttackAnim, WrapMode::Once, p.rangedAnimSpeed);
        ai::prepareClip(an, m.reloadAnim, WrapMode::Once, p.reloadAnimSpeed);
        ai::prepareClip(an, m.retreatAnim, WrapMode::Loop, p.retreatAnimSpeed);
        ai::prepareClips(an, m.wanderingAnim, WrapMode::Loop, p.wanderAnimSpeed);
        ai::prepareClip(an, m.woundedIdle, WrapMode::Loop, p.woundedAnimSpeed);
    }
    const navmov& ranges = navigationRanges;
    n->speed = ranges.patrolSpeed;
    n->angularSpeed = ranges.rotationSpeed;
    n->stoppingDistance = ranges.arrivalDistance;
    n->acceleration = ranges.AiAcceleration;

    sc->radius = ranges.goIdleRadius;
    sc->isTrigger = true;

    Object* t = g.target.get();
    if (g.canHear && t) {
        if (auto* s = t->get<AudioSource>()) audioS = s;
        std::vector<AudioSource*> all;
        t->getAllInChildren(all, true);
        audioC.clear();
        for (AudioSource* s : all) audioC.emplace_back(s);
    }
    if (t && layers.targetUniqueLayer.bits == 0)
        log().warn("You did not assign a unique layer for the target: " + t->name() + ", in AI: " + self.name());
    if (layers.viewObstructionLayer.bits == 0)
        log().warn("You did not assign the view's obstruction layer for AI: " + self.name());

    if (patrolMode == Waypoints) {
        wptransforms.clear();
        if (Object* grp = self.scene().findByName(waypointsGroup, true))
            for (Object* c : grp->children()) wptransforms.emplace_back(c);
    }
    // Every enemy of the scene, this one included, as the level starts.
    enemies.clear();
    self.scene().forEachObject([&](Object& o) {
        if (o.isDestroyed()) return;
        for (AdvancedAiEnemy* e : o.getAll<AdvancedAiEnemy>()) enemies.emplace_back(e);
    });
    found_.reserve(8);
    StartInIdle();
}

void AdvancedAiEnemy::StartInIdle() {
    isIdle = true;
    ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    if (sounds.idleSfx) ai::setAndPlay(src(), sounds.idleSfx, true, soundsVolume.idleVolume);
    else ai::loopOff(src());
}

// ============================================================================================
// [SECTION] frame steps

void AdvancedAiEnemy::update() {
    Object* target = generalParameters.target.get();
    if (!target) return;
    const navmov& ranges = navigationRanges;
    float dt = deltaTime();
    Object& self = object();

    // 1. Retreat trigger.
    if (generalParameters.canRetreat && generalParameters.botHealth <= generalParameters.retreatHealth && !isDead &&
        !isHit && !isretreat) {
        if (SphereCollider* sc = shCollider.get()) sc->setEnabled(false);
        isretreat = true;
        GoRetreat();
    }
    // 2. Off-mesh connections.
    offMeshStep();
    // 3. A companion that is no longer one.
    if (companionGo && !ai::behaviourOf(companionGo.get(), kDefender) && !ai::behaviourOf(companionGo.get(), kCompanion))
        dropCompanion();
    // 4. Distances.
    dist = distance(self.position(), target->position());
    if (Object* c = companionGo.get()) dist2 = distance(self.position(), c->position());
    // 5. Waypoint arrival.
    if (!waypointSwitch && agent() && remaining() <= ranges.arrivalDistance) start("IdleInWandering", IdleInWandering());
    // 6. Companion scan, health and fight.
    companionStep();
    // 7. Removal after death.
    ai::removeWhenDone(self, isDead, generalParameters.disappearOnDeath,
                       !animations.deathAnim.empty() && ai::playing(anim(), animations.deathAnim, chosenDie), src(),
                       generalParameters.disappearDelay, removalScheduled_);
    // 8. Hit recovery.
    if (isHit && !hitClipPlaying() && !rotateUpdate && !isDead) {
        isHit = false;
        rangedAttacksSwitch = meleeAttacksSwitch = wanderingSwitch = true;
        if (intelligenceMode == Smart && !isretreat) {
            if (agent()) agent()->setDestination(lastTargetPos);
            gosearch = true;
        }
    }
    // 9. A path that cannot be walked whole lets a new wander point be drawn.
    if (pathStat == int(NavPathStatus::Partial) || pathStat == int(NavPathStatus::Invalid)) wanderingSwitch = true;
    // 10, 11. Turning.
    if (alive() && rotateUpdate && ai::turnToward(self, target->position(), ranges.lookAtSpeed, dt) < 20) {
        rotateUpdate = false;
        if (agent()) agent()->stop();
    }
    if (alive() && rotateUpdateFromDefender && ai::turnToward(self, dPositionn, ranges.lookAtSpeed, dt) < 20) {
        rotateUpdateFromDefender = false;
        if (agent()) agent()->stop();
    }
    // 12. Wander arrival.
    if (alive() && !wanderingSwitch && remaining() <= ranges.arrivalDistance) start("IdleInWandering", IdleInWandering());
    // 13. Death by a hit below zero.
    if (generalParameters.botHealth < 0) GoDeath();
    // 14. Effects and retreat arrival.
    effectCleanup();
    if (canMesure && agent() && !agent()->pathPending() && remaining() <= ranges.arrivalDistance) {
        canMesure = false;
        GoWounded();
    }
}

void AdvancedAiEnemy::offMeshStep() {
    ai::jumpStep(agent(), anim(), src(),
                 {animations.jumpAnim, animationParameters.jumpBlendTime, navigationRanges.jumpSpeed, sounds.jumpSfx,
                  soundsVolume.jumpVolume},
                 playedJump);
}

void AdvancedAiEnemy::effectCleanup() {
    if (rangedAttack.projectileFxPrefab)
        if (Object* f = fx.get()) ai::fadeParticles(*f);
    ai::hitFxCleanup(object(), generalParameters.hitParticleFx, hitfx, hitfxScheduled_);
}

// ============================================================================================
// [SECTION] perception

void AdvancedAiEnemy::onTriggerStay(Collider& other) {
    Object* target = generalParameters.target.get();
    if (!alive() || !mainTarget || !target || &other.object() != target) return;
    if (startSwitch) {
        startSwitch = false;
        ai::stopSound(src());
    }
    isExited = false;
    Object& self = object();
    found_.clear();
    Physics::overlapSphere(self.transformPoint(navigationRanges.viewSphereCenter), navigationRanges.viewSphereRadius,
                           found_, layers.targetUniqueLayer.bits);
    bool sawTarget = false;
    for (size_t i = 0; i < found_.size(); ++i) {
        Collider* c = found_[i];
        if (&c->object() != target) continue;
        sawTarget = true;
        bool blocked = layers.viewObstructionLayer.bits != 0 &&
                       Physics::linecast(self.position(), target->position(), layers.viewObstructionLayer.bits);
        if (blocked) targetHidden();
        else targetSeen();
        if (!generalParameters.target || isDead) return;  // the step may have ended this enemy
    }
    if (found_.empty()) targetHidden();
    (void)sawTarget;
}

void AdvancedAiEnemy::onTriggerExit(Collider& other) {
    Object* target = generalParameters.target.get();
    if (!alive() || !target || &other.object() != target) return;
    isExited = true;
    GoIdleFromExit();
    if (agent()) agent()->stop();
    wanderingSwitch = true;
}

void AdvancedAiEnemy::targetHidden() {
    ai::muzzleCleanup(fx);
    stop("MeleeDelay");
    stop("RangedDelay");
    isDetected = true;
    rangedAttacksSwitch = meleeAttacksSwitch = true;
    played = false;
    if (intelligenceMode == Smart) {
        if (gosearch && !isHit) {
            GoSearch();
            return;
        }
        if (cancheck && !isHit) {
            if (onetimecheck) {
                onetimecheck = false;
                if (agent()) agent()->setDestination(generalParameters.target->position());
            }
            GoSearch();
            return;
        }
    }
    switch (patrolMode) {
        case In_Place: GoIdle(); break;
        case Waypoints:
            if (wptransforms.empty()) {
                // Nothing to walk: the enemy stands where it is (told once).
                if (!waypointsWarned_) {
                    waypointsWarned_ = true;
                    log().warn("AI " + object().name() + " patrols waypoints but the object \"" + waypointsGroup +
                               "\" is missing or has no children; it stands in place");
                }
                GoIdle();
            } else if (waypointSwitch && !hitClipPlaying()) {
                if (agent()) agent()->speed = navigationRanges.patrolSpeed;
                PatrolWayPoint();
            }
            break;
        case Dynamic_Wandering:
            if (wanderingSwitch && !hitClipPlaying()) {
                if (agent()) agent()->speed = navigationRanges.patrolSpeed;
                Wandering();
            }
            break;
        default: break;
    }
    if (generalParameters.canHear) Hearing();
}

void AdvancedAiEnemy::targetSeen() {
    waypointSwitch = wanderingSwitch = true;
    waypointCount = 0;
    isIdle = false;
    gosearch = false;
    stop("IdleInWandering");
    cancheck = onetimecheck = true;
    Object& self = object();
    if (generalParameters.canAlert) {
        if (!played && sounds.alertSfx) {
            played = true;
            ai::oneShot(src(), sounds.alertSfx, soundsVolume.alertVolume);
        }
        for (size_t i = 0; i < enemies.size(); ++i) {
            AdvancedAiEnemy* e = enemies[i].get();
            if (!e || e == this) continue;
            if (distance(self.position(), e->object().position()) <= navigationRanges.alertDistance) e->AlertOnSight();
        }
    }
    Object* target = generalParameters.target.get();
    if (!target) return;
    if (!isHit && !(meleeAttack.forceMeleeConclude && meleeClipPlaying()))
        if (agent()) agent()->setDestination(target->position());
    if (agent() && !onLink()) agent()->speed = navigationRanges.chasingSpeed;
    engage(target);
}

void AdvancedAiEnemy::approach(Object* t) {
    if (!isHit && !animations.gotHitAnim.empty() && !hitClipPlaying() && agent()) agent()->setDestination(t->position());
}

void AdvancedAiEnemy::engage(Object* t) {
    if (!t) return;
    Object& self = object();
    float r = remaining();
    const float arrive = navigationRanges.arrivalDistance, shoot = rangedAttack.shootDistance;
    bool concluding = meleeAttack.forceMeleeConclude && meleeClipPlaying();
    switch (attackMode) {
        case Melee_Ranged:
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
        case Ranged:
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

void AdvancedAiEnemy::Hearing() {
    if (dist > navigationRanges.hearingDistance) return;
    bool heard = audioS && audioS->isPlaying();
    for (size_t i = 0; !heard && i < audioC.size(); ++i)
        if (AudioSource* s = audioC[i].get()) heard = s->isPlaying();
    if (!heard) return;
    lastTargetPos = generalParameters.target->position();
    if (agent()) agent()->setDestination(lastTargetPos);
    gosearch = true;
}

void AdvancedAiEnemy::AlertOnSight() {
    if (hitClipPlaying()) return;
    Object* t = generalParameters.target.get();
    if (!t) return;
    lastTargetPos = t->position();
    if (agent()) agent()->setDestination(lastTargetPos);
    gosearch = true;
}

// ============================================================================================
// [SECTION] movement

void AdvancedAiEnemy::GoIdle() {
    if (isIdle) return;
    isIdle = true;
    if (agent() && !onLink()) agent()->stop();
    ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    if (sounds.idleSfx) ai::playUnlessPlaying(src(), sounds.idleSfx, soundsVolume.idleVolume);
    else ai::loopOff(src());
}

void AdvancedAiEnemy::GoIdleFromExit() {
    ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    if (sounds.idleSfx) ai::setAndPlay(src(), sounds.idleSfx, true, soundsVolume.idleVolume);
    else ai::stopSound(src());
}

void AdvancedAiEnemy::Wandering() {
    wanderingSwitch = false;
    Vec3 p = object().position();
    float R = navigationRanges.wanderingRadius;
    rPosition = {p.x + random().range(-1.0f, 1.0f) * R, p.y, p.z + random().range(-1.0f, 1.0f) * R};
    if (ai::reachable(p, rPosition) && agent()) {
        agent()->setDestination(rPosition);
        agent()->resume();
        GoWanderAnim();
    } else {
        wanderingSwitch = true;
    }
}

void AdvancedAiEnemy::PatrolWayPoint() {
    waypointSwitch = false;
    if (waypointCount < 0 || size_t(waypointCount) >= wptransforms.size()) waypointCount = 0;
    Object* wp = wptransforms.empty() ? nullptr : wptransforms[size_t(waypointCount)].get();
    if (wp && agent()) agent()->setDestination(wp->position());
    if (agent()) agent()->resume();
    GoWanderAnim();
}

void AdvancedAiEnemy::GoWanderAnim() {
    ai::playRandom(anim(), animations.wanderingAnim, animationParameters.wanderBlendingTime, &chosenWander);
    if (!sounds.wanderingSfx) {
        ai::stopSound(src());
        return;
    }
    if (ai::isClip(src(), sounds.chasingSfx)) ai::stopSound(src());
    if (src() && !src()->isPlaying() && !playedJump) ai::setAndPlay(src(), sounds.wanderingSfx, true, soundsVolume.wanderingVolume);
}

Sequence AdvancedAiEnemy::IdleInWandering() {
    isIdle = true;
    bool shooting = animations.rangedAttackAnim && ai::playing(anim(), animations.rangedAttackAnim);
    if (!hitClipPlaying() && !shooting) ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    const float interval = navigationRanges.wanderingIdleInterval;
    if (interval > 0) {
        if (sounds.idleSfx) ai::playUnlessPlaying(src(), sounds.idleSfx, soundsVolume.idleVolume);
        else ai::loopOff(src());
    }
    co_await wait(interval);
    if (interval > 0) ai::stopSound(src());
    wanderingSwitch = true;
    if (!waypointSwitch) {
        waypointSwitch = true;
        if (++waypointCount >= int(wptransforms.size())) waypointCount = 0;
    }
    stop("IdleInWandering");
}

void AdvancedAiEnemy::GoSearch() {
    NavMeshAgent* n = agent();
    if (n) {
        n->resume();
        n->speed = navigationRanges.chasingSpeed;
    }
    GoChase();
    if (n && n->hasPath() && remaining() <= navigationRanges.arrivalDistance) {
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

void AdvancedAiEnemy::GoChase() {
    if (!animations.chasingAnim.empty() && !onLink() && !hitClipPlaying())
        ai::playRandom(anim(), animations.chasingAnim, animationParameters.chaseBlendingTime, &chosenChase);
    if (isretreat) return;
    AudioSource* s = src();
    if (ai::isClip(s, sounds.wanderingSfx)) ai::loopOff(s);
    if (sounds.chasingSfx) {
        if (s && !s->isPlaying() && !isHit && !playedJump) ai::setAndPlay(s, sounds.chasingSfx, true, soundsVolume.chaseVolume);
    } else if (!sounds.detectionSfx) {
        ai::loopOff(s);
    }
    if (isDetected && sounds.detectionSfx && !isHit) {
        ai::oneShot(s, sounds.detectionSfx, soundsVolume.detectionVolume);
        isDetected = false;
    }
}

// ============================================================================================
// [SECTION] attacks

void AdvancedAiEnemy::GoMelee() {
    if (mainTarget) {
        Object* t = generalParameters.target.get();
        if (t && dist <= 2 * navigationRanges.arrivalDistance && meleeAttacksSwitch) {
            meleeAttacksSwitch = false;
            ai::faceFlat(object(), t->position());
            start("MeleeDelay", MeleeDelay());
        }
    } else if (Object* c = companionGo.get()) {
        if (dist2 <= 3 && meleeAttacksSwitch) {
            meleeAttacksSwitch = false;
            ai::faceFlat(object(), c->position());
            start("MeleeDelay", MeleeDelay());
        }
    }
}

Sequence AdvancedAiEnemy::MeleeDelay() {
    const animgroup& m = animations;
    const meleeA& ma = meleeAttack;
    // A blow of damage d lands when the opponent is still in reach.
    auto land = [](AdvancedAiEnemy& self, float d) {
        if (self.remaining() > self.navigationRanges.arrivalDistance) return;
        if (self.mainTarget) {
            if (Object* t = self.generalParameters.target.get()) sendMessage(t, self.meleeAttack.damageMethodName, Value::of(d));
        } else if (Object* c = self.companionGo.get()) {
            sendMessage(c, "GetEnemyPosition", Value::of(self.object().position()));
            if (Object* c2 = self.companionGo.get()) sendMessage(c2, "GotHit", Value::of(d));
        }
    };
    auto detection = [](AdvancedAiEnemy& self) {
        if (self.isDetected && self.sounds.detectionSfx && !self.isHit) {
            ai::oneShot(self.src(), self.sounds.detectionSfx, self.soundsVolume.detectionVolume);
            self.isDetected = false;
        }
    };
    if (!m.meleeAttackAnim.empty()) {
        ai::playRandom(anim(), m.meleeAttackAnim, animationParameters.meleeBlendingTime, &chosenMelee);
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
                ai::oneShot(src(), sounds.meleeAttackSfx[size_t(chosenMelee)], soundsVolume.meleeAttackVolume);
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

void AdvancedAiEnemy::GoRanged() {
    if (!rangedAttacksSwitch || rotateUpdate || isHit) return;
    ai::muzzleCleanup(fx);
    rangedAttacksSwitch = false;
    if (reloadCount >= rangedAttack.reloadTimes) {
        start("Reload", Reload());
        return;
    }
    ++reloadCount;
    if (Object* o = opponent()) ai::faceFlat(object(), o->position());
    start("RangedDelay", RangedDelay());
}

Sequence AdvancedAiEnemy::RangedDelay() {
    Animation* a = anim();
    const animgroup& m = animations;
    if (!m.wanderingAnim.empty() && size_t(chosenWander) < m.wanderingAnim.size())
        ai::stopClip(a, m.wanderingAnim[size_t(chosenWander)]);
    for (const ClipRef& c : m.idleAnim) ai::stopClip(a, c);
    if (ai::playing(a, m.chasingAnim, chosenChase)) ai::stopClip(a, m.chasingAnim[size_t(chosenChase)]);
    ai::crossFadeQueued(a, m.rangedAttackAnim, animationParameters.rangedBlendingTime);
    // Without a shot clip the projectile leaves at once.
    co_await wait(rangedAttack.projectileLaunchTime * ai::clipLength(m.rangedAttackAnim));
    if (sounds.rangedAttackSfx) ai::oneShot(src(), sounds.rangedAttackSfx, soundsVolume.rangedAttackVolume);
    else ai::stopSound(src());
    const rangedA& ra = rangedAttack;
    if (ra.projectilePrefab) {
        ai::Shot s;
        s.prefab = ra.projectilePrefab;
        s.origin = projectileOrigin.get() ? projectileOrigin.get() : &object();
        s.opponent = opponent();
        s.playerTarget = generalParameters.target.get();
        s.damage = ra.rangedProjectileDamage;
        s.lifetime = ra.projectileDestructionTime;
        s.velocity = ra.projectileVelocity;
        s.damageMethodName = ra.damageMethodName;
        s.decal = ra.projectileDecal;
        s.decalLifetime = ra.decalsDestructionTime;
        s.impactFx = ra.projectileImpactFx;
        s.impactFxLifetime = ra.projImpactFxDestTime;
        s.impactSfx = sounds.projectileImpactSfx;
        pro = ai::fireProjectile(object(), s);
        if (ra.projectileFxPrefab && !fx) {
            Object* o = s.origin;
            fx = ai::takePooled(object().scene(), *ra.projectileFxPrefab.get(), o->position(), o->rotation());
        }
    }
    co_await wait(ra.rangedAttackInterval);
    rangedAttacksSwitch = true;
}

Sequence AdvancedAiEnemy::Reload() {
    ai::crossFade(anim(), animations.reloadAnim, animationParameters.reloadBlendingTime);
    if (sounds.reloadSfx) ai::setAndPlay(src(), sounds.reloadSfx, false, soundsVolume.reloadVolume);
    else ai::stopSound(src());
    // Without a reload clip the reload is instant.
    co_await wait(ai::clipLength(animations.reloadAnim));
    reloadCount = 0;
    rangedAttacksSwitch = true;
}

// ============================================================================================
// [SECTION] hits

void AdvancedAiEnemy::hitEffect() {
    if (Object* h = ai::spawnHitEffect(object(), generalParameters.hitParticleFx, agent())) hitfx = h;
}

void AdvancedAiEnemy::GotHit(float healthAmount) {
    Object* target = generalParameters.target.get();
    if (alive()) {
        if (agent()) agent()->stop();
        ai::muzzleCleanup(fx);
        stopAll();
        if (!wanderingSwitch) rotateUpdate = true;
        if (target) lastTargetPos = target->position();
        generalParameters.botHealth -= healthAmount;
        ai::playRandom(anim(), animations.gotHitAnim, animationParameters.hitBlendingTime, &chosenHit);
        if (generalParameters.botHealth == 0) GoDeath();
    }
    if (!alive()) return;
    ai::loopOff(src());
    if (sounds.gotHitSfx) ai::oneShot(src(), sounds.gotHitSfx, soundsVolume.gotHitVolume);
    if (isExited || isIdle) {
        ai::queueRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
        rotateUpdate = true;
    }
    isHit = true;
    hitEffect();
    if (generalParameters.canAlert) {
        if (sounds.alertSfx && !enemies.empty()) ai::oneShot(src(), sounds.alertSfx, soundsVolume.alertVolume);
        Vec3 me = object().position();
        for (size_t i = 0; i < enemies.size(); ++i) {
            AdvancedAiEnemy* e = enemies[i].get();
            if (!e || e == this) continue;
            if (distance(me, e->object().position()) <= navigationRanges.alertDistance) e->AlertOnHit(&object());
        }
    }
}

void AdvancedAiEnemy::AlertOnHit(Object* hitenemy) {
    if (!hitenemy) return;
    lastTargetPos = hitenemy->position();
    if (agent()) agent()->setDestination(lastTargetPos);
    alerted = true;
    gosearch = true;
}

void AdvancedAiEnemy::GotHitFromDefender(float healthAmount) {
    if (alive()) {
        if (agent()) agent()->stop();
        ai::muzzleCleanup(fx);
        if (!rangedAttacksSwitch) stop("RangedDelay");
        if (!meleeAttacksSwitch) stop("MeleeDelay");
        if (!wanderingSwitch) {
            stop("IdleInWandering");
            rotateUpdateFromDefender = true;
        }
        generalParameters.botHealth -= healthAmount;
        ai::playRandom(anim(), animations.gotHitAnim, animationParameters.hitBlendingTime, &chosenHit);
        if (generalParameters.botHealth == 0) GoDeath();
    }
    if (!alive()) return;
    if (sounds.gotHitSfx) ai::setAndPlay(src(), sounds.gotHitSfx, false, soundsVolume.gotHitVolume);
    if (isExited || isIdle) {
        ai::queueRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
        rotateUpdateFromDefender = true;
    }
    isHit = true;
}

// ============================================================================================
// [SECTION] companion fight

void AdvancedAiEnemy::dropCompanion() {
    goCompanion = false;
    companionGo = nullptr;
    stopAll();
    meleeAttacksSwitch = rangedAttacksSwitch = wanderingSwitch = true;
    if (agent()) agent()->stoppingDistance = navigationRanges.arrivalDistance;
    mainTarget = true;
}

void AdvancedAiEnemy::companionStep() {
    Object& self = object();
    // a. Scan the view sphere for a defender or companion in plain sight.
    // An empty mask finds nothing: the query is skipped.
    if (alive() && !goCompanion && layers.CompanionUniqueLayer.bits != 0 &&
        int(layers.CompanionUniqueLayer.bits) != Physics::nameToLayer("Nothing")) {
        found_.clear();
        Physics::overlapSphere(self.transformPoint(navigationRanges.viewSphereCenter),
                               navigationRanges.viewSphereRadius, found_, layers.CompanionUniqueLayer.bits);
        for (size_t i = 0; i < found_.size(); ++i) {
            Object* o = &found_[i]->object();
            if (!ai::behaviourOf(o, kCompanion) && !ai::behaviourOf(o, kDefender)) continue;
            if (layers.viewObstructionLayer.bits != 0 &&
                Physics::linecast(self.position(), o->position(), layers.viewObstructionLayer.bits))
                continue;
            goCompanion = true;
            companionGo = o;
            if (agent()) agent()->stoppingDistance = 1.5f;
            break;
        }
    }
    // b. Its health.
    if (Object* c = companionGo.get()) {
        if (Component* d = ai::behaviourOf(c, kDefender)) comHealth = ai::floatField(d, "generalParameters.botHealth", 0);
        if (Component* k = ai::behaviourOf(c, kCompanion)) comHealth = ai::floatField(k, "generalParameters.botHealth", 0);
        if (comHealth <= 0 && agent()) dropCompanion();
    }
    // c. The fight.
    Object* c = companionGo.get();
    if (alive() && !isretreat && goCompanion && c) {
        mainTarget = false;
        isIdle = false;
        wanderingSwitch = true;
        stop("IdleInWandering");
        if (!isHit && !(meleeAttack.forceMeleeConclude && meleeClipPlaying()) && agent())
            agent()->setDestination(c->position());
        if (agent() && !onLink()) agent()->speed = navigationRanges.chasingSpeed;
        engage(c);
    }
}

// ============================================================================================
// [SECTION] retreat

void AdvancedAiEnemy::GoRetreat() {
    isIdle = false;
    if (ai::retreatPoint(object(), navigationRanges.retreatDistance, rPosition) && agent()) {
        agent()->setDestination(rPosition);
        agent()->resume();
        canMesure = true;
        RetreatAnim();
    } else {
        // Cornered: nowhere to go, so it stays wounded where it stands.
        GoWounded();
    }
}

void AdvancedAiEnemy::RetreatAnim() {
    if (!animations.retreatAnim) {
        GoChase();
    } else if (!onLink() && !hitClipPlaying()) {
        ai::crossFade(anim(), animations.retreatAnim, animationParameters.retreatBlendingTime);
    }
    AudioSource* s = src();
    if (ai::isClip(s, sounds.wanderingSfx)) ai::loopOff(s);
    const SoundRef& snd = sounds.retreatSfx ? sounds.retreatSfx : sounds.chasingSfx;
    float vol = sounds.retreatSfx ? soundsVolume.retreatVolume : soundsVolume.chaseVolume;
    if (!snd) {
        if (!sounds.detectionSfx) ai::loopOff(s);
        return;
    }
    if (s && !s->isPlaying() && !isHit && !playedJump) ai::setAndPlay(s, snd, true, vol);
}

void AdvancedAiEnemy::GoWounded() {
    if (animations.woundedIdle) ai::crossFade(anim(), animations.woundedIdle, animationParameters.woundedBlendingTime);
    else ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
    if (sounds.woundedIdle) ai::setAndPlay(src(), sounds.woundedIdle, true, soundsVolume.woundedVolume);
    else if (sounds.idleSfx) ai::setAndPlay(src(), sounds.idleSfx, true, soundsVolume.idleVolume);
    else ai::stopSound(src());
}

// ============================================================================================
// [SECTION] death

void AdvancedAiEnemy::GoDeath() {
    Object& self = object();
    general& g = generalParameters;
    auto sendDown = [](Object* root, const std::string& msg) {
        if (!root) return;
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
    g.botHealth = 0;
    self.setLayer(Physics::nameToLayer("Default"));
    ai::deathSound(self, src(), sounds.dieSfx, soundsVolume.dieVolume);
    isDead = true;
    if (agent()) agent()->stop();
    rotateUpdate = false;
    ai::muzzleCleanup(fx);
    if (g.ragdollifyOnDeath) {
        if (g.ragdollPlayDieAnim && !animations.deathAnim.empty()) GoRagdoll();
        else GoRagdollDirect();
    } else {
        ai::playRandom(anim(), animations.deathAnim, animationParameters.deathBlendingTime, &chosenDie);
        ai::stripCorpse(self, *this, shCollider.get(), src(), g.disappearOnDeath);
    }
    if (g.leaveGoOnDeath) self.scene().instantiate(*g.leaveGoOnDeath.get(), self.position() + g.leaveGoOffset, Quat::identity());
    hitEffect();
    ai::spawnBloodDecal(self, g.bloodDecalDead);
}

void AdvancedAiEnemy::GoRagdoll() {
    const ClipRef* c = ai::pick(animations.deathAnim, &chosenDie);
    ai::ragdollOf(object(), anim(), c ? *c : ClipRef(), generalParameters.ragdollPrefab,
                  animationParameters.deathBlendingTime);
}

void AdvancedAiEnemy::GoRagdollDirect() {
    ai::ragdollOf(object(), anim(), ClipRef(), generalParameters.ragdollPrefab, 0);
}

// ============================================================================================
// [SECTION] waypoint editing

void AdvancedAiEnemy::AddWay() {
    if (patrolMode != Waypoints) {
        log().warn("You have to be in Static_Waypoints mode first!");
        return;
    }
    Scene& sc = object().scene();
    previous = waypointsGroup;
    Object* grp = sc.findByName(waypointsGroup, true);
    if (!grp) grp = sc.createObject(waypointsGroup);
    size_t n = wayPoints.size() - 1;
    Object* wp = sc.createObject("WP" + std::to_string(n));
    wayPoints.back() = wp;
    Vec3 at;
    if (wayPoints.size() == 1) at = object().transformPoint({0, 0, 1});
    else if (Object* last = latestWp.get()) at = last->transformPoint({0, 0, 1});
    else at = latestPos;
    wp->setPosition(at);
    wp->setParent(grp, true);
    latestWp = wp;
    latestPos = wp->position();
    wayPoints = std::vector<ObjectRef>(wayPoints.size() + 1);
}

void AdvancedAiEnemy::DeleteWP() {
    if (patrolMode != Waypoints || wayPoints.size() < 2) return;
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

void AdvancedAiEnemy::IniWP() {
    if (patrolMode != Waypoints) return;
    Scene& sc = object().scene();
    if (Object* grp = sc.findByName(waypointsGroup, true)) {
        grp->setName("");
        grp->setActive(false);
        sc.destroy(grp);
    }
    wayPoints = std::vector<ObjectRef>(1);
}

void AdvancedAiEnemy::ShowHide() {
    if (patrolMode == Waypoints) showHide = !showHide;
}

void AdvancedAiEnemy::ChangeName() {
    if (Object* o = object().scene().findByName(previous, true)) o->setName(waypointsGroup);
}

}  // namespace nr
