/*
 * Gives an enemy its fight against the player's allies, along with the warnings and alerts it
 * shares with other enemies. companionStep finds an ally, keeps it in companionGo and turns the
 * fight on it; dropCompanion gives it up and returns to the main target. mainTarget records which
 * of the two opponent() answers with. Allies are known only by behaviour name, so their health is
 * read by field path and blows reach them as messages. A defender's blow arrives through
 * GotHitFromDefender, and turnFromDefender then turns the body.
 */
#include "ai/AdvancedAiEnemy.h"

#include <cmath>

#include "ai/AiBody.h"
#include "ai/AiSteps.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

namespace nr {

namespace {
using Self = AdvancedAiEnemy;
// Defenders send "GotHitFromDefender", "GetPosition" and "GotHit" by these names, and the
// sequences are stopped by name, so a rename must reach those strings too.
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

// Must match the registered class names: allies are recognised by them, and a mismatch would make
// the scan pass over every one of that kind.
constexpr const char* kDefender = "AdvancedAiDefender";
constexpr const char* kCompanion = "AdvancedAiCompanion";
}  // namespace

// ============================================================================================
// [SECTION] the hunter's hooks

void AdvancedAiEnemy::layerWarnings(Object* t) {
    // Without a target this warning is skipped, since its text needs the target's name.
    if (t && layers.targetUniqueLayer.bits == 0)
        log().warn("You did not assign a unique layer for the target: " + t->name() + ", in AI: " + object().name());
    if (layers.viewObstructionLayer.bits == 0)
        log().warn("You did not assign the view's obstruction layer for AI: " + object().name());
}

void AdvancedAiEnemy::gatherOthers() {
    // Built anew on each call, so enemies gone since the last one drop out. The list holds this
    // enemy too, which is why the alert calls pass this along.
    enemies.clear();
    object().scene().forEachObject([&](Object& o) {
        if (o.isDestroyed()) return;
        for (AdvancedAiEnemy* e : o.getAll<AdvancedAiEnemy>()) enemies.emplace_back(e);
    });
}

void AdvancedAiEnemy::alertOthersOnSight() {
    ai::alertNear(enemies, this, object().position(), navigationRanges.alertDistance,
                  [](AdvancedAiEnemy& e) { e.AlertOnSight(); });
}

void AdvancedAiEnemy::alertOthersOnHit() {
    // Unlike the alert on sight, this one hands over the enemy that was hit.
    ai::alertNear(enemies, this, object().position(), navigationRanges.alertDistance,
                  [&](AdvancedAiEnemy& e) { e.AlertOnHit(&object()); });
}

Object* AdvancedAiEnemy::opponent() const {
    // Either reference may be empty, so callers must allow for null.
    return mainTarget ? generalParameters.target.get() : companionGo.get();
}

// ============================================================================================
// [SECTION] hits from defenders

// A defender's blow lands as any hit; the enemy then turns toward the defender, without the hit
// effect or an alert, and the player's place is not taken.
void AdvancedAiEnemy::GotHitFromDefender(float healthAmount) {
    auto drop = [&] {
        ai::muzzleCleanup(fx);
        if (!rangedAttacksSwitch) stop("RangedDelay");
        if (!meleeAttacksSwitch) stop("MeleeDelay");
        // A false wanderingSwitch means the wandering pause is under way; it is stopped so that
        // the turn can begin.
        if (!wanderingSwitch) {
            stop("IdleInWandering");
            rotateUpdateFromDefender = true;
        }
    };
    auto clip = [&] { ai::playRandom(anim(), animations.gotHitAnim, animationParameters.hitBlendingTime, &chosenHit); };
    // When hitLands reports false the method ends here: no sound, no turn and no isHit.
    if (!ai::hitLands(generalParameters.botHealth, healthAmount, agent(), drop, clip, [&] { GoDeath(); })) return;
    if (sounds.gotHitSfx) ai::setAndPlay(src(), sounds.gotHitSfx, false, soundsVolume.gotHitVolume);
    if (isExited || isIdle) {
        ai::queueRandom(anim(), animations.idleAnim, animationParameters.idleBlendingTime);
        // The defender sends its position right after the blow, in the same step, so the place to
        // turn to follows at once.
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
    // stopAll ended the sequences that would have set these, so they are set by hand.
    meleeAttacksSwitch = rangedAttacksSwitch = wanderingSwitch = true;
    // Takes back the 1.5 that companionStep set for the ally fight.
    if (agent()) agent()->stoppingDistance = navigationRanges.arrivalDistance;
    mainTarget = true;
}

// The order matters: an ally found in the scan has its health read before the fight, so a dead one
// is dropped in the same frame and not attacked.
void AdvancedAiEnemy::companionStep() {
    Object& self = object();
    // a. Scan the view sphere for a defender or companion in plain sight.
    // An empty mask finds nothing: the query is skipped.
    if (alive() && !goCompanion && layers.CompanionUniqueLayer.bits != 0 &&
        int(layers.CompanionUniqueLayer.bits) != Physics::nameToLayer("Nothing")) {
        ai::perceive(self, {navigationRanges.viewSphereCenter, navigationRanges.viewSphereRadius,
                            layers.CompanionUniqueLayer.bits, layers.viewObstructionLayer.bits},
                     found_, [](Object& o) { return ai::behaviourOf(&o, kCompanion) || ai::behaviourOf(&o, kDefender); },
                     [&](Object& o, bool clear) {
                         if (!clear) return ai::Sight::Next;  // behind a wall: the next one may be in view
                         goCompanion = true;
                         companionGo = &o;
                         // Holds until dropCompanion restores arrivalDistance.
                         if (agent()) agent()->stoppingDistance = 1.5f;
                         return ai::Sight::Stop;
                     });
    }
    // b. Its health.
    if (Object* c = companionGo.get()) {
        // comHealth keeps its last value if the object carries neither behaviour;
        // dropLostCompanion deals with that case.
        if (Component* d = ai::behaviourOf(c, kDefender)) comHealth = ai::floatField(d, "generalParameters.botHealth", 0);
        if (Component* k = ai::behaviourOf(c, kCompanion)) comHealth = ai::floatField(k, "generalParameters.botHealth", 0);
        // Zero counts as dead: an ally with 5 health struck for 5 is dropped, as is one struck for
        // 10.
        if (comHealth <= 0 && agent()) dropCompanion();
    }
    // c. The fight.
    Object* c = companionGo.get();
    // Looked up again, because the health check may just have dropped the ally.
    if (alive() && !isretreat && goCompanion && c) {
        mainTarget = false;
        isIdle = false;
        // The wandering pause is stopped here, so its switch is set in its place.
        wanderingSwitch = true;
        stop("IdleInWandering");
        // The destination is held while the enemy is hit and, if forceMeleeConclude is set, until
        // the melee clip ends, so the swing finishes before it moves after the ally.
        if (!isHit && !(meleeAttack.forceMeleeConclude && meleeClipPlaying()) && agent())
            agent()->setDestination(c->position());
        if (agent() && !onLink()) agent()->speed = navigationRanges.chasingSpeed;
        engage(c);
    }
}

// An ally no longer one is given up, and so is one gone from the level (a ragdoll that took its
// body before its health was read, a script that removed it): otherwise the enemy would wait for
// it for ever, blind to the player.
void AdvancedAiEnemy::dropLostCompanion() {
    Object* c = companionGo.get();
    // An object still there is dropped if it carries neither behaviour; a vanished one only while
    // goCompanion is set. Without that condition, an enemy with no ally would stop all its
    // sequences on each call.
    if (c ? !ai::behaviourOf(c, kDefender) && !ai::behaviourOf(c, kCompanion) : goCompanion) dropCompanion();
}

void AdvancedAiEnemy::measureCompanion() {
    // A plain distance, not a squared one, despite the 2 in its name; it keeps its last value once
    // the ally is gone.
    if (Object* c = companionGo.get()) dist2 = distance(object().position(), c->position());
}

void AdvancedAiEnemy::turnFromDefender(float dt) {
    if (alive()) {
        ai::turnStep(object(), rotateUpdateFromDefender, dPositionn, navigationRanges.lookAtSpeed, dt, 20, [&] {
            // The agent is halted so that its own steering does not work against the turn.
            if (agent()) agent()->stop();
        });
    }
}

void AdvancedAiEnemy::meleeCompanion() {
    if (Object* c = companionGo.get()) {
        // Relies on dist2 from measureCompanion, so that must have run first. At 3 units the blow
        // starts, at 3.1 it does not.
        if (dist2 <= 3 && meleeAttacksSwitch) {
            meleeAttacksSwitch = false;
            ai::faceFlat(object(), c->position());
            start("MeleeDelay", MeleeDelay());
        }
    }
}

void AdvancedAiEnemy::strikeCompanion(float d) {
    if (Object* c = companionGo.get()) {
        // The position goes first because a defender's GotHit asks for a turn toward the place
        // last reported. The ally is looked up again before the blow, in case the first message
        // removed it.
        sendMessage(c, "GetEnemyPosition", Value::of(object().position()));
        if (Object* c2 = companionGo.get()) sendMessage(c2, "GotHit", Value::of(d));
    }
}

}  // namespace nr
