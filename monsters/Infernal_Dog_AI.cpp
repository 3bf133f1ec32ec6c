/*
 * Runs the hound as a state machine: update() calls one state method a frame, and that method
 * steers the agent and decides when to move on. Unhurt, it goes from Patrolling to Chase to Attack
 * and back to Chase; badly hurt, it goes from Escape to Regenerate to Patrolling. Two inputs
 * change the state from outside update(): onTriggerStay(), when it senses the player, and
 * GetDamage(), which can also end in Death, a state nothing leaves. The states share player_ as
 * their target, and Chase() prepares the attack timer that Attack() reads.
 */
#include "monsters/Infernal_Dog_AI.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(Infernal_Dog_AI, "GameBehaviour",
    NR_FIELD(patrolSpeed), NR_FIELD(chaseSpeed), NR_FIELD(attackDistance), NR_FIELD(minHealthToEscape),
    NR_FIELD(distanceToEscape), NR_FIELD(attackWaitTime), NR_FIELD(chaseWaitTime), NR_FIELD(patrolWaitTime),
    NR_FIELD(damageWaitTime), NR_FIELD(patrolWayPoints), NR_FIELD(Health),
    NR_PROP("state", stateCode), NR_PROP("chaseTimer", chaseTimer), NR_PROP("patrolTimer", patrolTimer),
    NR_PROP("attackTimer", attackTimer), NR_PROP("wayPointIndex", wayPointIndex), NR_PROP("player", player),
    NR_OP(GetDamage), NR_OP(StopAndResume))

void Infernal_Dog_AI::onStart() {
    state_ = State::Patrolling;
    nav_ = object().get<NavMeshAgent>();
    anim_ = object().get<Animator>();
    // Room for the present children and two more, so bite() can copy the list without allocating
    // unless the hound gains more than that.
    biteListeners_.reserve(object().children().size() + 2);
    if (!nav_)
        log().error("{}: Infernal_Dog_AI on \"{}\" needs a NavMeshAgent on the same object; the hound stands still",
                    object().scene().name(), object().path());
}

// Without an agent nothing runs here, and onTriggerStay() and GetDamage() return early too. The
// animator is optional.
void Infernal_Dog_AI::update() {
    if (!nav_) return;
    const float dt = deltaTime();
    switch (state_) {
    case State::Patrolling: Patrolling(dt); break;
    case State::Chase: Chase(); break;
    case State::Attack: Attack(dt); break;
    case State::Escape: Escape(); break;
    case State::Regenerate: Regenerate(dt); break;
    case State::Death: break;
    }
    if (nav_ && anim_) anim_->setFloat("speed", nav_->velocity().length());
}

// [SECTION] states ------------------------------------------------------------------------------

void Infernal_Dog_AI::Patrolling(float dt) {
    nav_->resume();
    nav_->speed = patrolSpeed;
    // Being within stopping distance counts as arrived; the wait must then run unbroken, as moving
    // out of that distance zeroes it.
    if (nav_->remainingDistance() < nav_->stoppingDistance) {
        patrolTimer_ += dt;
        if (patrolTimer_ >= patrolWaitTime) {
            // Wraps round: with three waypoints, index 2 becomes (2 + 1) % 3 = 0. The empty check
            // avoids a modulo by zero.
            wayPointIndex_ = patrolWayPoints.empty() ? 0 : (wayPointIndex_ + 1) % int(patrolWayPoints.size());
            patrolTimer_ = 0;
        }
    } else {
        patrolTimer_ = 0;
    }
    if (patrolWayPoints.empty()) {
        reportOnce(patrolWayPoints, "has no waypoints");
        return;
    }
    if (Object* wp = patrolWayPoints[size_t(wayPointIndex_)].get()) nav_->setDestination(wp->position());
}

void Infernal_Dog_AI::Chase() {
    nav_->resume();
    nav_->speed = chaseSpeed;
    if (Object* p = player_.get()) nav_->setDestination(p->position());
    attackTimer_ = attackWaitTime;  // the first bite comes as soon as the attack begins
    // Compares the agent's remaining distance, while Attack() measures the straight distance
    // between the two positions.
    if (nav_->remainingDistance() <= attackDistance) state_ = State::Attack;
}

void Infernal_Dog_AI::Attack(float dt) {
    nav_->stop();
    attackTimer_ += dt;
    Object* p = player_.get();
    if (!p) return;
    object().lookAt(p->position());
    // Chase() leaves the timer at attackWaitTime (3), so the first frame in range bites; later
    // bites come 3 s apart. The timer also runs while the player is out of range.
    if (distance(object().position(), p->position()) <= attackDistance) {
        if (attackTimer_ >= attackWaitTime) {
            bite();
            attackTimer_ = 0;
        }
    } else {
        // Not reset while the player is in range: short absences add up.
        chaseTimer_ += dt;
        // With chaseWaitTime 1, absences of 0.6 s and 0.5 s together restart the chase.
        if (chaseTimer_ >= chaseWaitTime) {
            chaseTimer_ = 0;
            state_ = State::Chase;
            attackTimer_ = 0;
        }
    }
}

void Infernal_Dog_AI::Escape() {
    nav_->resume();
    nav_->updateRotation = true;
    nav_->speed = chaseSpeed;
    Object* p = player_.get();
    if (!p) return;
    Vec3 away = object().position() - p->position();
    // A hound standing on the player has no direction to normalize, so dir stays zero. Otherwise
    // the goal is measured from the player: player at x = 0, hound at x = 3, goal at x = 10.
    Vec3 dir = away.length() <= 0.00001f ? Vec3{} : away.normalized();
    nav_->setDestination(p->position() + dir * distanceToEscape);
    if (nav_->remainingDistance() < nav_->stoppingDistance) state_ = State::Regenerate;
}

// At 3 points a second, going from 25 to 100 takes 25 s. Sensing the player or taking a hit can
// break this off at any time.
void Infernal_Dog_AI::Regenerate(float dt) {
    Health += 3 * dt;  // not clamped: it may end a little above 100
    if (Health >= 100) state_ = State::Patrolling;
}

void Infernal_Dog_AI::bite() {
    log().info("hit");
    if (anim_) anim_->setTrigger("bite");
    // The hound hurts nobody itself: its jaws (HoundJaws on a child volume) hear of the bite and
    // decide whom it reaches. A copy, as a bite may change the children.
    biteListeners_.assign(object().children().begin(), object().children().end());
    // Each reference is looked up only when its turn comes, so a child destroyed by an earlier
    // listener is skipped.
    for (ObjectRef& c : biteListeners_)
        if (Object* o = c.get(); o && o->activeInHierarchy()) sendMessage(o, "Bite");
}

void Infernal_Dog_AI::Death() {
    stopAll();  // a pending StopAndResume never resumes the corpse
    state_ = State::Death;
    if (nav_) nav_->stop();
    if (anim_) anim_->setTrigger("death");
    Collider* sensing = nullptr;
    // Picks the first live trigger collider on the hound's own object, or the first live collider
    // if none is a trigger.
    for (auto& c : object().components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && !col->isDestroyed() && (!sensing || col->isTrigger)) {
            sensing = col;
            if (col->isTrigger) break;
        }
    if (sensing) object().scene().destroy(sensing);
}

// [SECTION] sensing and hits --------------------------------------------------------------------

void Infernal_Dog_AI::onTriggerStay(Collider& other) {
    // Attack is left out because these reports would otherwise throw the hound back into Chase on
    // every physics step.
    if (state_ == State::Attack || state_ == State::Death || !nav_) return;
    if (!other.object().compareTag("Player")) return;
    if (Health > float(minHealthToEscape)) {
        player_ = &other.object();
        state_ = State::Chase;
        nav_->resume();
    } else {
        // A hound placed already hurt has no target yet, and a flight needs one to run from.
        if (!player_) player_ = &other.object();
        state_ = State::Escape;
    }
}

void Infernal_Dog_AI::GetDamage(int Damage) {
    // The dead take no more hits: a pause-and-resume would set the corpse walking again.
    if (state_ == State::Death || !nav_) return;
    start("StopAndResume", StopAndResume());
    // The order matters, as each later check overrides the state set before it. From 100, a hit of
    // 30 leaves 70 and Chase; a hit of 80 leaves 20 and Escape; a hit of 120 passes through both
    // and ends in Death.
    if (Health > 0) {
        Health -= float(Damage);
        player_ = findWithTag("Player");
        if (anim_) anim_->setTrigger("GetHit");
        state_ = State::Chase;
    }
    if (Health <= float(minHealthToEscape)) state_ = State::Escape;
    if (Health <= 0) Death();
}

Sequence Infernal_Dog_AI::StopAndResume() {
    if (nav_) nav_->stop();
    co_await wait(damageWaitTime);
    // Checked again because the agent may have gone during the wait.
    if (nav_) nav_->resume();
}

}  // namespace nr
