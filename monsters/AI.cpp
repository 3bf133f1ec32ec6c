/*
 * Drives a chase from the distance to the player, measured once per update before the monster
 * moves. An update first walks or stops by dontComeCloserRange, then pushes, turns, gives up and
 * strikes while chasing_ is set, and last idles and looks for a new chase while it is not. The
 * order matters, because the later parts override the animation and agent state left by the first.
 * Each kind supplies its table row through kind() and may hook the start and end of a chase.
 */
#include "monsters/AI.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "monsters/Reach.h"

namespace nr {

// [SECTION] the family table ------------------------------------------------------------------------
namespace {
// The row order is fixed: the kind() overrides below pick their rows by index.
const ChaserKind kChaserKinds[] = {
    {"AI", true, 0.7f},
    {"AIMuvi", false, 0.3f},  // its agent turns it; a quieter blow
    {"AIZvuk", true, 0.7f},   // and a chase sound
};
}  // namespace

const ChaserKind& AI::kind() const { return kChaserKinds[0]; }
const ChaserKind& AIMuvi::kind() const { return kChaserKinds[1]; }
const ChaserKind& AIZvuk::kind() const { return kChaserKinds[2]; }

#define NR_CHASER_FIELDS                                                                               \
    NR_FIELD(moveSpeed), NR_FIELD(rotationSpeed), NR_FIELD(attackRange), NR_FIELD(chaseRange),          \
        NR_FIELD(giveUpRange), NR_FIELD(attackRepeatTime), NR_REQUIRED(anim), NR_FIELD(maximumHitPoints), \
        NR_REQUIRED(attack), NR_FIELD(idleAnim), NR_FIELD(walkAnim), NR_FIELD(attackAnim),              \
        NR_FIELD(dontComeCloserRange), NR_PROP("chasing", chasing), NR_PROP("attackTime", attackTime),  \
        NR_PROP("target", target)

NR_REGISTER(AI, "GameBehaviour", NR_CHASER_FIELDS)
NR_REGISTER(AIMuvi, "GameBehaviour", NR_CHASER_FIELDS)
NR_REGISTER(AIZvuk, "GameBehaviour", NR_CHASER_FIELDS, NR_REQUIRED(ASound), NR_REQUIRED(SaundLevel))

// [SECTION] the chase -------------------------------------------------------------------------------

template <class Num>
void Chaser<Num>::awake() {
    Animation* a = anim ? anim->template get<Animation>() : nullptr;
    if (!a) return;
    a->setAllWrapModes(WrapMode::Loop);
    a->setClipWrapMode(attackAnim, WrapMode::Once);
    a->setLayer(attackAnim, 2);  // above the looping clips
    a->stop();
}

template <class Num>
void Chaser<Num>::onStart() {
    target_ = findWithTag("Player");
    nav_ = object().template get<NavMeshAgent>();
    hits_.reserve(16);
}

// From the monster's middle to the player's: the middles of their bodies, and for one without a
// body of its own its feet lifted to the player's middle, so the line runs above the floor.
template <class Num>
bool Chaser<Num>::reaches(const Object& player) {
    const Collider* own = object().template get<Collider>();
    const Collider* body = player.get<Collider>();
    const Vec3 to = body ? body->bounds().center() : player.position();
    // A trigger collider does not count as a body, so a monster with only that uses the lifted
    // position.
    Vec3 from = object().position();
    if (own && !own->isTrigger) from = own->bounds().center();
    else from.y = to.y;
    return clearReach(object(), from, player, to, hits_);
}

template <class Num>
void Chaser<Num>::agentOn(bool on) {
    if (NavMeshAgent* n = nav_.get()) n->setEnabled(on);
}

template <class Num>
void Chaser<Num>::goIdle(Animation* a) {
    if (a) {
        a->setSpeed(idleAnim, 0.4f);
        a->crossFade(idleAnim);
    }
    agentOn(false);
}

template <class Num>
void Chaser<Num>::update() {
    Object* player = target_.get();
    if (!player) {
        this->reportOnce(target_, "no object is tagged \"Player\" to chase");
        return;
    }
    Object& self = object();
    Animation* a = anim ? anim->template get<Animation>() : nullptr;
    const float dt = deltaTime();
    const Vec3 playerAt = player->position();
    const float d = distance(self.position(), playerAt);

    if (d < float(dontComeCloserRange)) {
        moveSpeed = 0;  // for good: from now on only the agent moves it
        goIdle(a);
    } else {
        if (a) a->crossFade(walkAnim);
        agentOn(true);
        if (NavMeshAgent* n = nav_.get()) n->setDestination(playerAt);
    }

    if (chasing_) {
        self.translate(Vec3::forward() * (float(moveSpeed) * dt));
        if (kind().turnsToPlayer) {
            Vec3 to = playerAt - self.position();
            // When the two positions coincide there is no direction to look along, so the turn is
            // skipped.
            if (to.lengthSq() > 1e-12f) {
                Quat q = slerp(self.rotation(), Quat::lookRotation(to), dt * float(rotationSpeed));
                // Only the yaw is kept, so a player above or below does not tilt the monster.
                self.setRotation(Quat::euler({0, q.toEuler().y, 0}));
            }
        }
        // Between chaseRange and giveUpRange a chase neither starts nor ends: at the defaults of
        // 10 and 20, a player at 15 is still chased but would not be noticed afresh.
        if (d > float(giveUpRange)) {
            chasing_ = false;
            gaveUp();
        }
        // The ray comes last, so it is cast only when range and timer already allow a blow. A
        // blocked blow leaves the timer alone and is tried again on the next update.
        if (d < attackRange && time().time > double(attackTime_) && reaches(*player)) {
            if (a) {
                a->setSpeed(attackAnim, 2);
                a->crossFade(attackAnim);
            }
            sendMessage(player, "Damage", Value::of(maximumHitPoints));
            if (!isActiveAndEnabled()) return;  // the blow may have ended the scene's player
            // Counted from this blow: one struck at 12 s with the default 1.5 lets the next fall
            // only after 13.5 s.
            attackTime_ = float(time().time) + attackRepeatTime;
            if (AudioSource* src = self.template get<AudioSource>(); src && attack) {
                // Sounds at the kind's volume whatever the source's own; a silent source stays silent.
                src->playOneShot(attack, src->volume > 0 ? kind().hitVolume / src->volume : 0.0f);
            }
            agentOn(false);
        }
    }

    // This also runs in the update that gave up the chase. A chase begun here makes its first push
    // in the next update, since the chasing part above has already been passed.
    if (!chasing_) {
        goIdle(a);
        if (d < float(chaseRange)) {
            chasing_ = true;
            chaseStarted();
            agentOn(false);
        }
    }
}

// The template's members are defined in this source file, so each number type in use must be
// instantiated here; a kind with a new one needs its own line.
template class Chaser<float>;
template class Chaser<int>;

// [SECTION] AIZvuk's chase sound --------------------------------------------------------------------

void AIZvuk::chaseStarted() {
    if (AudioSource* s = SaundLevel.get(); s && ASound) s->playOneShot(ASound, 0.7f);
}

void AIZvuk::gaveUp() {
    if (AudioSource* s = SaundLevel.get()) s->stop();
}

}  // namespace nr
