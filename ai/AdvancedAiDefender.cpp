/*
 * Runs an ally that is either fighting the object held in enemy or following and staying by its
 * target. While it lives and has an enemy layer, scan ends each frame in engage or standDown, and
 * isAttacking then decides whether attack or follow steers the agent. Blows and shots are
 * sequences spread over several frames; meleeAttacksSwitch and rangedAttacksSwitch are false while
 * one is under way, and code that stops a sequence early must see that its switch is set again.
 * The command trigger is off during a fight, so the player's keys count only between fights.
 */
#include "ai/AdvancedAiDefender.h"

#include "ai/AdvancedAiEnemy.h"
#include "ai/AiBody.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"

namespace nr {

namespace {
using Self = AdvancedAiDefender;
// Names here are used as strings elsewhere: enemies send "GetEnemyPosition" and "GotHit", and
// start and stop name the sequences "MeleeDelay", "RangedDelay" and "Reload". A rename must reach
// those calls as well.
const TypeInfo& kRegistered = reg::registerType<AdvancedAiDefender>("GameBehaviour", ai::join({
    ai::record<&Self::animationParameters>("animationParameters"),
    ai::record<&Self::animations>("animations"),
    {NR_FIELD(attackMode), NR_FIELD(bot), NR_FIELD(canCommand), NR_FIELD(chosenChase), NR_FIELD(chosenDeath),
     NR_FIELD(chosenFollow), NR_FIELD(chosenHit), NR_FIELD(chosenIdle), NR_FIELD(chosenMelee), NR_FIELD(dist),
     NR_FIELD(enemy), NR_FIELD(enemyPos), NR_FIELD(followSwitch), NR_FIELD(fx)},
    ai::record<&Self::generalParameters>("generalParameters"),
    {NR_FIELD(hitfx), NR_FIELD(isAttacking), NR_FIELD(isDead), NR_FIELD(isExited), NR_FIELD(isHit), NR_FIELD(isIdle)},
    ai::record<&Self::layers>("layers"),
    ai::record<&Self::meleeAttack>("meleeAttack"),
    {NR_FIELD(meleeAttacksSwitch), NR_FIELD(nav)},
    ai::record<&Self::navigationMovement>("navigationMovement"),
    {NR_FIELD(pathStat), NR_FIELD(playedJump), NR_FIELD(pro), NR_FIELD(projectileOrigin)},
    ai::record<&Self::rangedAttack>("rangedAttack"),
    {NR_FIELD(rangedAttacksSwitch), NR_FIELD(reloadCount), NR_FIELD(rotateUpdate)},
    ai::record<&Self::sounds>("sounds"),
    ai::record<&Self::soundsVolume>("soundsVolume"),
    {NR_OP(GotHit), NR_OP(GetEnemyPosition), NR_OP(Follow), NR_OP(Stay), NR_OP(MeleeDelay), NR_OP(RangedDelay), NR_OP(Reload)},
}));
}  // namespace

Animation* AdvancedAiDefender::anim() const { return ai::modelPlayer(bot); }

bool AdvancedAiDefender::hitClipPlaying() const {
    // chosenHit is the index of the hit clip last picked. With no hit clips the answer is false,
    // so hit recovery does not wait for a clip.
    return !animations.gotHitAnim.empty() && ai::playing(anim(), animations.gotHitAnim, chosenHit);
}

// ============================================================================================
// [SECTION] start

void AdvancedAiDefender::onStart() {
    Object& self = object();
    // Must come before anim() is used below, since that looks the model up through bot.
    ai::modelAndOrigin(self, bot, projectileOrigin);
    geni& g = generalParameters;
    ai::targetOrPlayer(self, g.target);
    NavMeshAgent* n = ai::ownOrNew<NavMeshAgent>(self);
    nav = n;
    AudioSource* a = ai::ownAudio(self);
    audio_ = a;
    const naviig& m = navigationMovement;
    // The command area is a trigger, so it reports the player without blocking anyone. Its radius
    // is copied once here; a later change of commandRange does not resize it.
    SphereCollider* sc = self.add<SphereCollider>();
    sc->radius = m.commandRange;
    sc->isTrigger = true;
    // Kept so that engage can switch the trigger off and standDown can switch it on again.
    command_ = sc;

    ai::soundRange(*a, soundsVolume._maxDistance);
    if (Animation* an = anim()) {
        const animigroup& c = animations;
        const animpar& p = animationParameters;
        // Hit and melee clips play once because other steps wait for their end: recovery waits for
        // the hit clip, and the chase waits for the melee clip.
        ai::prepareClips(an, c.chasingAnim, WrapMode::Loop, p.chasingAnimSpeed);
        ai::prepareClips(an, c.deathAnim, WrapMode::Once, p.deathAnimSpeed);
        ai::prepareClips(an, c.followAnim, WrapMode::Loop, p.followAnimSpeed);
        ai::prepareClips(an, c.gotHitAnim, WrapMode::Once, p.gotHitAnimSpeed);
        ai::prepareClips(an, c.idleAnim, WrapMode::Loop, p.idleAnimSpeed);
        ai::prepareClip(an, c.jumpAnim, WrapMode::Default, 1);
        ai::prepareClips(an, c.meleeAttackAnim, WrapMode::Once, p.meleeAnimSpeed);
        ai::prepareClip(an, c.rangedAttackAnim, WrapMode::Once, p.rangedAnimSpeed);
        ai::prepareClip(an, c.reloadAnim, WrapMode::Once, p.reloadAnimSpeed);
    }
    ai::driveAs(*n, m, m.followSpeed);

    // With an empty enemy mask update skips scan, so the defender looks for no enemies but still
    // follows and stays.
    if (layers.enemyUniqueLayer.bits == 0) log().warn("You forgot to setup the Enemy layer for Defender AI: " + self.name());
    if (layers.viewObstructionLayer.bits == 0)
        log().warn("You did not assign the view's obstruction layer for Defender AI: " + self.name());
    // A view sphere facing a crowd of enemies holds a few dozen bodies.
    found_.reserve(32);
    StartInIdle();
}

void AdvancedAiDefender::StartInIdle() {
    isIdle = true;
    // Plays without asking what is already running, unlike GoIdle. The index goes into chosenIdle,
    // by which GoIdle later recognises the clip and leaves it running.
    ai::playRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime, &chosenIdle);
    if (sounds.idleSfx) ai::setAndPlay(src(), sounds.idleSfx, true, soundsVolume.idleVolume);
    else ai::loopOff(src());
}

// ============================================================================================
// [SECTION] frame steps

void AdvancedAiDefender::update() {
    // Fights depend on the target too: without one, the defender neither scans nor attacks.
    Object* target = generalParameters.target.get();
    if (!target) return;
    Object& self = object();
    const naviig& m = navigationMovement;
    // 1. Off-mesh connections.
    ai::jumpStep(nav.get(), anim(), src(), {animations.jumpAnim, animationParameters.jumpBlendingTime, m.jumpSpeed,
                                            sounds.jumpSfx, soundsVolume.jumpVolume}, playedJump);
    // 2, 3. The enemy scan and the fight.
    if (alive() && layers.enemyUniqueLayer.bits != 0) scan();
    // Runs after scan, so it acts on this frame's decision: an enemy just lost from view has
    // already cleared isAttacking through standDown.
    if (alive() && isAttacking) attack();
    // 4. Removal after death.
    ai::removeWhenDone(self, isDead, generalParameters.disappearOnDeath,
                       ai::playing(anim(), animations.deathAnim, chosenDeath), src(), generalParameters.disappearDelay,
                       removalScheduled_);
    // 5. Hit recovery.
    if (isHit && !hitClipPlaying() && !rotateUpdate) {
        // Recovery waits for both the hit clip and the turn. GotHit stopped the attack sequences
        // before they could set their switches again, so both are set here; otherwise no further
        // attack would start.
        isHit = false;
        rangedAttacksSwitch = meleeAttacksSwitch = true;
    }
    // 6. Turning toward the last attacker; without its place (a projectile), the other way at once.
    if (alive() && rotateUpdate && (enemyPos - Vec3{}).lengthSq() < 1e-10f) {
        // A zero enemyPos stands for no reported place. The test uses the squared length, so 1e-10
        // means within 0.00001 of the world origin. The local point {0, 0, -1} lies one unit
        // behind, which makes this a half turn.
        ai::faceFlat(self, self.transformPoint({0, 0, -1}));
        rotateUpdate = false;
    } else if (alive()) {
        // The callback clears enemyPos, so that a later hit without a position takes the branch
        // above and does not turn toward an old place.
        ai::turnStep(self, rotateUpdate, enemyPos, m.lookAtSpeed, deltaTime(), 20, [&] { enemyPos = {}; });
    }
    // 7. Death by a hit below zero.
    if (generalParameters.botHealth < 0) GoDeath();
    // Tested again because the steps above have run since the first check.
    if (!generalParameters.target) return;
    // 8. Muzzle effect clean-up.
    if (rangedAttack.projectileFxPrefab)
        if (Object* f = fx.get()) ai::fadeParticles(*f);
    // 9. Following or staying, between fights.
    if (alive() && !isAttacking) follow();
    // The player's keys, while the player stands inside the command trigger.
    if (playerInside_ > 0) {
        // The trigger's report sets the counter to 2. The next update reads the keys and leaves 1,
        // a second one without a new report reads them again and leaves 0, and after that keys are
        // ignored until the player is reported again.
        if (input().keyDown(generalParameters.followCommandKey)) Follow();
        if (input().keyDown(generalParameters.stopCommandKey)) Stay();
        // Must follow the key checks: Follow and Stay ask commandable(), which needs playerInside_
        // above 0, so lowering a count of 1 first would refuse the key.
        --playerInside_;
    }
    // 10. Hit effect clean-up.
    ai::hitFxCleanup(self, generalParameters.hitParticleFx, hitfx, hitfxScheduled_);
}

// A frame may run no physics step, so the trigger's report is remembered for the frame after it:
// a key pressed in a frame without one is still obeyed.
void AdvancedAiDefender::onTriggerStay(Collider& other) {
    // Other bodies in the trigger are ignored, and so is a report that arrives after engage has
    // switched the trigger off.
    if (&other.object() == generalParameters.target.get() && command_ && command_->enabled()) playerInside_ = 2;
}

void AdvancedAiDefender::scan() {
    Object& self = object();
    const naviig& m = navigationMovement;
    // The first thing near enough decides: a living enemy in plain sight is fought; anything else
    // (a dead one, one behind a wall, not an enemy) and nothing at all stand the defender down.
    bool decided = ai::perceive(
        self, {m.viewSphereCenter, m.viewSphereRadius, layers.enemyUniqueLayer.bits, layers.viewObstructionLayer.bits},
        found_, [&](Object& o) { return distance(o.position(), self.position()) <= 2 * m.viewSphereRadius; },
        [&](Object& o, bool clear) {
            // Both outcomes return Stop, so one object decides per frame. The filter above
            // measures to the object's position, not its collider: with a view radius of 5, an
            // object at 9 can decide and one at 11 is passed over.
            auto* e = o.get<AdvancedAiEnemy>();
            if (e && e->generalParameters.botHealth > 0 && clear) engage(&o);
            else standDown();
            return ai::Sight::Stop;
        });
    // Nothing passed the filter, so the fight ends here as well.
    if (!decided) standDown();
}

// Called again in every frame the enemy stays in view, so each step must bear repeating.
void AdvancedAiDefender::engage(Object* e) {
    // playerInside_ may still be 1 or 2 when the trigger goes off; canCommand is what refuses
    // commands in those frames.
    canCommand = false;
    if (command_) command_->setEnabled(false);
    enemy = e;
    isAttacking = true;
    // Dropping a pending turn also lets hit recovery go ahead, since it waits for rotateUpdate to
    // be false.
    rotateUpdate = false;
    enemyPos = {};
}

// Runs in each frame without a fight, not just at the end of one, so an attack sequence cannot
// outlast the sight of its enemy.
void AdvancedAiDefender::standDown() {
    isAttacking = false;
    stopAll();
    // The sequences just stopped would have set these at their end; left false, they would block
    // the next fight.
    meleeAttacksSwitch = rangedAttacksSwitch = true;
    if (NavMeshAgent* n = nav.get()) {
        n->stoppingDistance = navigationMovement.arrivalDistance;
        // The speed is left alone on a link, where the jump step works with its own jumpSpeed.
        if (!onLink()) n->speed = navigationMovement.followSpeed;
    }
    if (command_) command_->setEnabled(true);
    canCommand = true;
    ai::muzzleCleanup(fx);
}

void AdvancedAiDefender::attack() {
    NavMeshAgent* n = nav.get();
    Object* e = enemy.get();
    if (!n || !e) return;
    const naviig& m = navigationMovement;
    if (attackMode == Ranged) {
        // A ranged defender shoots from where it stands, with no distance check and no approach.
        n->stop();
        GoRanged();
        return;
    }
    n->stoppingDistance = m.arrivalDistance;
    if (!onLink()) n->speed = m.chasingSpeed;
    // While it is hit, the old destination is kept.
    if (!isHit) n->setDestination(e->position());
    // A straight line, unlike remaining(), which follows the path; GoMelee uses it as a second
    // test of nearness.
    dist = distance(object().position(), e->position());
    if (remaining() <= m.arrivalDistance) {
        ai::haltAndLevel(object(), n);
        GoMelee();
    } else {
        // The enemy has moved out of reach, so the blow under way is cancelled, and the switch it
        // would have set at its end is set here. With an arrivalDistance of 2, a remaining path of
        // 1.5 strikes and one of 2.5 cancels and chases.
        stop("MeleeDelay");
        meleeAttacksSwitch = true;
        // Lets a swing already showing finish before the chase clip takes over.
        if (!(ai::playing(anim(), animations.meleeAttackAnim, chosenMelee))) {
            if (!isHit) n->resume();
            GoChase();
        }
    }
}

void AdvancedAiDefender::follow() {
    NavMeshAgent* n = nav.get();
    Object* t = generalParameters.target.get();
    if (!n || !t) return;
    // True means follow here, the reverse of the companion's switch.
    if (followSwitch) {
        n->setDestination(t->position());
        if (remaining() <= navigationMovement.arrivalDistance) {
            ai::haltAndLevel(object(), n);
            GoIdle();
        } else if (hitClipPlaying()) {
            // Stands still for the hit clip and starts no walk clip over it.
            ai::haltAndLevel(object(), n);
        } else {
            n->resume();
            GoFollow();
        }
    } else {
        // Its own position as destination ends whatever walk a fight or an earlier follow left
        // behind.
        n->setDestination(object().position());
        GoIdle();
    }
}

// ============================================================================================
// [SECTION] steps

void AdvancedAiDefender::GoIdle() {
    isIdle = true;
    if (NavMeshAgent* n = nav.get()) n->stop();
    Animation* a = anim();
    // A shot clip is allowed to finish, as a hit clip is, before idle replaces it.
    bool shooting = animations.rangedAttackAnim && ai::playing(a, animations.rangedAttackAnim);
    // The idle clip already playing is kept: replaying it each frame would restart it.
    if (!hitClipPlaying() && !shooting && !ai::playing(a, animations.idleAnim, chosenIdle))
        ai::playRandom(a, animations.idleAnim, animationParameters.idleBlendingTime, &chosenIdle);
    // Done before the idle sound, so that a walk or chase loop left on the source does not run on.
    ai::loopOff(src());
    if (sounds.idleSfx) ai::playUnlessPlaying(src(), sounds.idleSfx, soundsVolume.idleVolume);
}

void AdvancedAiDefender::GoFollow() {
    Animation* a = anim();
    // chosenFollow tells which of the clips to test, so a walk already playing is not restarted or
    // swapped for another each frame.
    if (!animations.followAnim.empty() && !ai::playing(a, animations.followAnim, chosenFollow) && !onLink())
        ai::playRandom(a, animations.followAnim, animationParameters.followBlendingTime, &chosenFollow);
    if (!sounds.followSfx || playedJump) ai::stopSound(src());
    else ai::playUnlessPlaying(src(), sounds.followSfx, soundsVolume.followVolume, true);
}

void AdvancedAiDefender::GoChase() {
    Animation* a = anim();
    if (!animations.chasingAnim.empty() && !onLink() && !hitClipPlaying() &&
        !ai::playing(a, animations.chasingAnim, chosenChase))
        ai::playRandom(a, animations.chasingAnim, animationParameters.chaseBlendingTime, &chosenChase);
    AudioSource* s = src();
    // Walk and chase share one source. Stopping the walk sound here frees it, so the check below
    // can start the chase sound in the same call; other sounds are left to finish first.
    if (s && sounds.followSfx && ai::isClip(s, sounds.followSfx)) {
        s->stop();
        s->setClip(SoundRef{});
    }
    if (sounds.chasingSfx && !isHit && !playedJump && s && !s->isPlaying())
        ai::setAndPlay(s, sounds.chasingSfx, true, soundsVolume.chaseVolume);
}

void AdvancedAiDefender::GoMelee() {
    Object* e = enemy.get();
    // A short remaining path does not prove the enemy near, since the path may end short of it.
    // With an arrivalDistance of 2, a straight distance of 6 still strikes and 6.5 does not.
    if (!e || dist > 3 * navigationMovement.arrivalDistance || !meleeAttacksSwitch) return;
    // Closed before the sequence starts, since attack calls this each frame and would otherwise
    // start a second blow.
    meleeAttacksSwitch = false;
    ai::faceFlat(object(), e->position());
    // The index is checked because chosenChase may lie beyond a shorter or changed clip list.
    if (!animations.chasingAnim.empty() && size_t(chosenChase) < animations.chasingAnim.size())
        ai::stopClip(anim(), animations.chasingAnim[size_t(chosenChase)]);
    start("MeleeDelay", MeleeDelay());
}

// A defender's blow lands whatever the distance to the enemy by then.
Sequence AdvancedAiDefender::MeleeDelay() {
    const animigroup& m = animations;
    const meattack& ma = meleeAttack;
    // Clips, sounds and damages are matched by index, and a missing damage counts as 0: with three
    // clips and damages of 10 and 15, the third clip strikes for 0.
    auto damageAt = [](const std::vector<float>& list, size_t i) { return i < list.size() ? list[i] : 0.0f; };
    if (!m.meleeAttackAnim.empty()) {
        ai::playRandom(anim(), m.meleeAttackAnim, animationParameters.meleeBlendingTime, &chosenMelee);
        // With a pause between blows, an idle clip is queued behind the swing to fill it.
        if (ma.meleeAttacksInterval > 0)
            if (const ClipRef* idle = ai::pick(m.idleAnim, &chosenIdle))
                ai::crossFadeQueued(anim(), *idle, animationParameters.idleBlendingTime);
        if (!sounds.meleeAttackSfx.empty() && size_t(chosenMelee) < sounds.meleeAttackSfx.size())
            ai::playUnlessPlaying(src(), sounds.meleeAttackSfx[size_t(chosenMelee)], soundsVolume.meleeAttackVolume);
        else ai::stopSound(src());
        // damageTimeNormalized is a share of the clip's length: 0.5 of a 1.2 second clip lands the
        // blow after 0.6 seconds.
        co_await wait(ma.damageTimeNormalized * ai::clipLength(m.meleeAttackAnim[size_t(chosenMelee)]));
        // The enemy is looked up after the wait, and again after the blow, because it may be gone
        // by either point.
        if (Object* e = enemy.get()) sendMessage(e, "GotHitFromDefender", Value::of(damageAt(ma.meleeAttackDamage, size_t(chosenMelee))));
        // Where the blow came from must reach the enemy (it turns toward the defender), unlike
        // the blow itself: a struck object that cannot hear it is a set-up fault, named once.
        if (Object* e = enemy.get())
            if (sendMessage(e, "GetPosition", Value::of(object().position())) == 0 && !positionUnheard_) {
                positionUnheard_ = true;
                log().error("{}: its blow struck \"{}\", which has no \"GetPosition\" to hear where the defender "
                            "stands; a defender fights only objects that carry an AdvancedAiEnemy",
                            object().name(), e->path());
            }
    } else {
        // Without clips there is no swing to time, so the blow lands at once, with sound and
        // damage each drawn at random.
        if (!sounds.meleeAttackSfx.empty()) {
            size_t i = size_t(random().range(0, int(sounds.meleeAttackSfx.size())));
            ai::playUnlessPlaying(src(), sounds.meleeAttackSfx[i], soundsVolume.meleeAttackVolume);
        } else {
            ai::stopSound(src());
        }
        if (!ma.meleeAttackDamage.empty())
            if (Object* e = enemy.get())
                sendMessage(e, "GotHit", Value::of(ma.meleeAttackDamage[size_t(random().range(0, int(ma.meleeAttackDamage.size())))]));
    }
    // The pause counts from the moment of the blow, not from the end of the clip: a blow at 0.6
    // seconds and an interval of 1 reopen the switch at 1.6.
    co_await wait(ma.meleeAttacksInterval);
    meleeAttacksSwitch = true;
}

void AdvancedAiDefender::GoRanged() {
    // The helper chooses between a reload and a shot and starts it through one of the callbacks.
    // Both run as sequences of this object, so standDown can stop either.
    ai::nextShot(object(), rangedAttacksSwitch, rotateUpdate || isHit, reloadCount, rangedAttack.reloadTimes, fx,
                 enemy.get(), [&] { start("Reload", Reload()); }, [&] { start("RangedDelay", RangedDelay()); });
}

Sequence AdvancedAiDefender::RangedDelay() {
    Animation* a = anim();
    const animigroup& m = animations;
    // Walk and idle clips loop, and a queued clip waits for those playing to end, so they are
    // stopped first or the shot clip would not get its turn.
    if (ai::playing(a, m.followAnim, chosenFollow)) ai::stopClip(a, m.followAnim[size_t(chosenFollow)]);
    if (ai::playing(a, m.idleAnim, chosenIdle)) ai::stopClip(a, m.idleAnim[size_t(chosenIdle)]);
    ai::crossFadeQueued(a, m.rangedAttackAnim, animationParameters.rangedBlendingTime);
    // Also a share of the clip: 0.25 of a 2 second clip launches after 0.5 seconds.
    co_await wait(rangedAttack.projectileLaunchTime * ai::clipLength(m.rangedAttackAnim));
    // No player target and no method: the projectile hurts any AI it meets with "GotHit".
    ai::launch(object(), src(), sounds.rangedAttackSfx, soundsVolume.rangedAttackVolume, rangedAttack,
               sounds.projectileImpactSfx, projectileOrigin.get(), pro, fx, [&](ai::Shot& s) { s.opponent = enemy.get(); });
    co_await wait(rangedAttack.rangedAttackInterval);
    // Reached only if the sequence runs to its end; a hit or standDown can stop it earlier, and
    // then they see to the switch.
    rangedAttacksSwitch = true;
}

Sequence AdvancedAiDefender::Reload() {
    // Hands back the helper's own sequence, which works on the same shot count and switch as
    // GoRanged.
    return ai::reload(anim(), src(),
                      {animations.reloadAnim, animationParameters.reloadBlendingTime, sounds.reloadSfx, soundsVolume.reloadVolume},
                      reloadCount, rangedAttacksSwitch);
}

// ============================================================================================
// [SECTION] hits and death

void AdvancedAiDefender::GotHit(float healthAmount) {
    // The switches stay false after the stop, which keeps new attacks from starting until hit
    // recovery in update sets them.
    auto drop = [&] {
        ai::muzzleCleanup(fx);
        if (!rangedAttacksSwitch) stop("RangedDelay");
        if (!meleeAttacksSwitch) stop("MeleeDelay");
    };
    auto clip = [&] { ai::playRandom(anim(), animations.gotHitAnim, animationParameters.hitBlendingTime, &chosenHit); };
    auto react = [&] {
        if (isExited) {
            // Idle is queued behind the hit clip, so the body has something to play when that
            // ends.
            ai::queueRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
            // The turn itself happens in update and aims at enemyPos, which an enemy sends just
            // before its blow.
            rotateUpdate = true;
        }
        isHit = true;
    };
    ai::takeHit(object(), generalParameters.botHealth, healthAmount, nav.get(), src(), sounds.gotHitSfx,
                soundsVolume.gotHitVolume, generalParameters.hitParticleFx, hitfx, drop, clip, [&] { GoDeath(); }, react);
}

void AdvancedAiDefender::GoDeath() {
    // Both a deadly hit and update's check for health below zero lead here, so a repeated call
    // must do nothing.
    if (isDead) return;
    geni& g = generalParameters;
    ai::die(object(), *this, g.botHealth, isDead, nav.get(), src(),
            {.dieSfx = sounds.dieSfx,
             .dieVolume = soundsVolume.dieVolume,
             .toDefaultLayer = true,
             .ragdollify = g.ragdollifyOnDeath,
             .ragdollWithClip = g.ragdollPlayDieAnim && !animations.deathAnim.empty(),
             .disappearOnDeath = g.disappearOnDeath,
             .hitFx = g.hitParticleFx,
             .bloodDecal = g.bloodDecalDead},
            hitfx, [] {},
            [&] {
                // A turn still pending is dropped, and so is a muzzle effect whose shot will not
                // be finished.
                rotateUpdate = false;
                ai::muzzleCleanup(fx);
            },
            [&](bool withClip) { withClip ? GoRagdoll() : GoRagdollDirect(); },
            [&] { ai::playRandom(anim(), animations.deathAnim, animationParameters.deathBlendingTime, &chosenDeath); });
}

void AdvancedAiDefender::GoRagdoll() {
    // chosenDeath carries the clip choice to the ragdoll; with no clip to pick the result is null,
    // and an empty clip is passed on.
    const ClipRef* c = ai::pick(animations.deathAnim, &chosenDeath);
    ai::ragdollOf(object(), anim(), c ? *c : ClipRef{}, generalParameters.ragdollPrefab, 0.3f);
}
// Used when no death clip is to play with the ragdoll.
void AdvancedAiDefender::GoRagdollDirect() { ai::ragdollOf(object(), anim(), ClipRef{}, generalParameters.ragdollPrefab, 0); }

}  // namespace nr
