/*
 * Runs a companion that either stays put or walks after its target, as followSwitch decides, and
 * that takes hits without striking back. onStart gathers the agent, the audio source and the clips
 * and ends in idle; update then works through its steps in a fixed order each frame. The Go steps
 * check what is already playing before they start a clip, so update may call them frame after
 * frame. GotHit and GoDeath hand the shared work to the ai helpers and pass in callbacks for what
 * is special to the companion.
 */
#include "ai/AdvancedAiCompanion.h"

#include "ai/AiBody.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace nr {

namespace {
using Self = AdvancedAiCompanion;
// Enemies reach this class by name: they read "generalParameters.botHealth" and send "GotHit".
// Renaming either here means changing those strings too.
const TypeInfo& kRegistered = reg::registerType<AdvancedAiCompanion>("GameBehaviour", ai::join({
    ai::record<&Self::animationParameters>("animationParameters"),
    ai::record<&Self::animations>("animations"),
    {NR_FIELD(bot), NR_FIELD(followSwitch)},
    ai::record<&Self::generalParameters>("generalParameters"),
    {NR_FIELD(hitfx), NR_FIELD(isDead), NR_FIELD(isHit), NR_FIELD(nav)},
    ai::record<&Self::navigationMovement>("navigationMovement"),
    {NR_FIELD(playedJump)},
    ai::record<&Self::sounds>("sounds"),
    ai::record<&Self::soundsVolume>("soundsVolume"),
    {NR_OP(GotHit), NR_OP(Follow), NR_OP(Stay)},
}));
}  // namespace

Animation* AdvancedAiCompanion::anim() const { return ai::modelPlayer(bot); }

// ============================================================================================
// [SECTION] start

void AdvancedAiCompanion::onStart() {
    Object& self = object();
    // The first child replaces a bot set in the scene data; without children, bot keeps what it
    // had.
    if (!self.children().empty()) bot = self.children()[0];
    gener& g = generalParameters;
    ai::targetOrPlayer(self, g.target);
    NavMeshAgent* n = ai::ownOrNew<NavMeshAgent>(self);
    nav = n;
    AudioSource* a = ai::ownAudio(self);
    audio_ = a;
    ai::soundRange(*a, soundsVolume._maxDistance);
    // Hit and death clips play once because update waits on them: a looping hit clip would keep
    // isHit set for good.
    if (Animation* an = anim()) {
        const animparam& p = animationParameters;
        ai::prepareClip(an, animations.deathAnim, WrapMode::Once, p.deathAnimSpeed);
        ai::prepareClip(an, animations.followAnim, WrapMode::Loop, p.followAnimSpeed);
        ai::prepareClip(an, animations.gotHitAnim, WrapMode::Once, p.gotHitAnimSpeed);
        ai::prepareClip(an, animations.idleAnim, WrapMode::Loop, p.idleAnimSpeed);
        ai::prepareClip(an, animations.jumpAnim, WrapMode::Default, 1);
    }
    const navigM& m = navigationMovement;
    ai::driveAs(*n, m, m.followSpeed);
    // Comes last, since GoIdle plays through anim() and src(), which read bot and audio_ set
    // above.
    GoIdle();
}

// ============================================================================================
// [SECTION] frame steps

void AdvancedAiCompanion::update() {
    // Without a target the whole frame is skipped, hit recovery and removal included.
    Object* target = generalParameters.target.get();
    if (!target) return;
    Object& self = object();
    const navigM& m = navigationMovement;
    NavMeshAgent* n = nav.get();
    // 1. Off-mesh connections; off them it walks at its follow speed.
    if (!ai::jumpStep(n, anim(), src(), {animations.jumpAnim, animationParameters.jumpBlendTime, m.jumpSpeed,
                                         sounds.jumpSfx, soundsVolume.jumpVolume}, playedJump) && n)
        n->speed = m.followSpeed;
    // 2. Removal after death.
    ai::removeWhenDone(self, isDead, generalParameters.disappearOnDeath, ai::playing(anim(), animations.deathAnim),
                       src(), generalParameters.disappearDelay, removalScheduled_);
    // 3. Hit recovery: a staying companion goes back to idle, a following one walks on.
    bool hitPlaying = ai::playing(anim(), animations.gotHitAnim);
    if (alive() && isHit && !hitPlaying) {
        isHit = false;
        // Here true means stay, the reverse of the defender's followSwitch.
        if (followSwitch) {
            if (n) n->stop();
            GoIdle();
        } else if (n) {
            n->resume();
        }
    }
    // 4. Following.
    if (alive() && !followSwitch && n) {
        // Renewed each frame because the target moves. With an arrivalDistance of 2, a remaining
        // path of 1.8 stops and idles, while 2.5 walks on.
        n->setDestination(target->position());
        if (remaining() <= m.arrivalDistance) {
            n->stop();
            GoIdle();
        } else if (hitPlaying) {
            // GoFollow is not called here, as its walk clip would fade out the hit clip; the
            // branch below resumes once that clip has ended.
            n->stop();
        } else {
            n->resume();
            GoFollow();
        }
    }
    // 5. Death by a hit below zero.
    if (generalParameters.botHealth < 0) GoDeath();
    // The reference is read afresh, because the check at the top was made before the steps above
    // ran.
    if (!generalParameters.target) return;
    // 6. Commands, within command range.
    if (input().keyDown(generalParameters.followCommandKey)) Follow();
    if (input().keyDown(generalParameters.stopCommandKey)) Stay();
    // 7. Hit effect clean-up.
    ai::hitFxCleanup(self, generalParameters.hitParticleFx, hitfx, hitfxScheduled_);
}

// The range is inclusive: with a commandRange of 10, a player at 10 is obeyed and one at 10.1 is
// not. A dead companion or a lost target refuses both commands.
bool AdvancedAiCompanion::commandable() const {
    Object* t = generalParameters.target.get();
    return alive() && t && distance(object().position(), t->position()) <= navigationMovement.commandRange;
}

void AdvancedAiCompanion::Follow() {
    // Only the switch changes here. The keys are read after the following step, so the walk begins
    // in the next update.
    if (commandable() && followSwitch) followSwitch = false;
}

void AdvancedAiCompanion::Stay() {
    if (!commandable()) return;
    followSwitch = true;
    // Once followSwitch is true the following step no longer steers the agent, so its own position
    // is set as the destination to end the walk.
    if (NavMeshAgent* a = nav.get()) a->setDestination(object().position());
    GoIdle();
}

// ============================================================================================
// [SECTION] steps

void AdvancedAiCompanion::GoIdle() {
    Animation* a = anim();
    // Leaves both the hit clip and the current sound alone; hit recovery in update calls again
    // when the clip is over.
    if (ai::playing(a, animations.gotHitAnim)) return;
    if (!ai::playing(a, animations.idleAnim)) ai::crossFade(a, animations.idleAnim, animationParameters.idleBlendingTime);
    // Without an idle sound the source is stopped, or the walking sound would go on while it
    // stands.
    if (sounds.idleSfx) ai::playUnlessPlaying(src(), sounds.idleSfx, soundsVolume.idleVolume, true);
    else ai::stopSound(src());
}

void AdvancedAiCompanion::GoFollow() {
    Animation* a = anim();
    NavMeshAgent* n = nav.get();
    // On an off-mesh link the jump clip has the body, so no walk clip is started over it.
    if (animations.followAnim && !(n && n->isOnOffMeshLink()) && !ai::playing(a, animations.followAnim))
        ai::crossFade(a, animations.followAnim, animationParameters.followBlendingTime);
    // While playedJump is set no walking sound is started, which leaves the source to the jump.
    if (!sounds.followSfx) ai::stopSound(src());
    else if (!playedJump) ai::playUnlessPlaying(src(), sounds.followSfx, soundsVolume.followVolume, true);
}

// ============================================================================================
// [SECTION] hits and death

void AdvancedAiCompanion::GotHit(float healthAmount) {
    // The first callback is the place where the defender drops its attacks; with none to drop, the
    // companion just marks the hit. The last one is empty because it does not turn toward its
    // attacker.
    ai::takeHit(object(), generalParameters.botHealth, healthAmount, nav.get(), src(), sounds.gotHitSfx,
                soundsVolume.gotHitVolume, generalParameters.hitParticleFx, hitfx, [&] { isHit = true; },
                [&] { ai::crossFade(anim(), animations.gotHitAnim, animationParameters.hitBlendingTime); },
                [&] { GoDeath(); }, [] {});
}

void AdvancedAiCompanion::GoDeath() {
    // update also calls this in every frame with health below zero, so the check is what makes
    // death run once.
    if (isDead) return;  // a second hit on the corpse in the same frame kills nothing
    gener& g = generalParameters;
    // The clip variant of the ragdoll needs both the setting and a death clip; the flag then comes
    // back as withClip and chooses between the two ragdoll steps.
    ai::die(object(), *this, g.botHealth, isDead, nav.get(), src(),
            {.dieSfx = sounds.dieSfx,
             .dieVolume = soundsVolume.dieVolume,
             .ragdollify = g.ragdollifyOnDeath,
             .ragdollWithClip = g.ragdollPlayDieAnim && bool(animations.deathAnim),
             .disappearOnDeath = g.disappearOnDeath,
             .hitFx = g.hitParticleFx,
             .bloodDecal = g.bloodDecalDead},
            hitfx, [] {}, [] {}, [&](bool withClip) { withClip ? GoRagdoll() : GoRagdollDirect(); },
            [&] { ai::crossFade(anim(), animations.deathAnim, animationParameters.deathBlendingTime); });
}

void AdvancedAiCompanion::GoRagdoll() { ai::ragdollOf(object(), anim(), animations.deathAnim, generalParameters.ragdollPrefab, 0.3f); }
// Passes an empty clip, where GoRagdoll passes the death clip.
void AdvancedAiCompanion::GoRagdollDirect() { ai::ragdollOf(object(), anim(), ClipRef{}, generalParameters.ragdollPrefab, 0); }

}  // namespace nr
