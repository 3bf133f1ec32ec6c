#pragma once
// The passive NPC: idles or wanders while the player is inside its perception trigger; runs away
// to a flight point when it sees the player, when it is hit, or both; turns toward a player it
// hears without moving; can die, and may leave an object (a pickup) behind.
//
// Its object carries: this behaviour, a sphere collider (the perception trigger), a navigation
// agent and an audio source (added at start where missing), a body collider for hits, and its model
// child (the first child; it has no projectile origin).
//
// Scene data: {"type": "AdvancedAiNpcPassive", "fleeMode": 2, "patrolMode": 1,
//              "navigationParameters": {"fleeDistance": 15}, "animations": {"fleeAnim": ["humanoid#Run"]}}
// fleeMode: 0 On_Sight, 1 On_Hit, 2 Both; patrolMode: 0 In_Place, 1 Dynamic_Wandering.
//
// [INDEX] fields (declaration order) · start · frame steps · perception · movement · hits and death
#include <vector>

#include "ai/AiRecords.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "game/GameBehaviour.h"

namespace nr {

class Animation;

class AdvancedAiNpcPassive : public GameBehaviour {
    NR_TYPE(AdvancedAiNpcPassive)
public:
    enum fleem { On_Sight = 0, On_Hit = 1, Both = 2 };
    enum patmode { In_Place = 0, Dynamic_Wandering = 1 };
    enum pathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

    // [SECTION] fields, in declaration order
    animparami animationParameters;
    animingroupiii animations;
    std::vector<Ref<AudioSource>> audioC;
    Ref<AudioSource> audioS;
    ObjectRef bot;
    bool canMesure = false;
    int chosenDeath = 0;
    int chosenHit = 0;
    float dist = 0;
    int fleeMode = On_Sight;
    bool fleeSwitch = false;
    generaling generalParameters;
    ObjectRef hitfx;
    bool isDead = false;
    bool isHit = false;
    bool isIdle = false;
    Ref<NavMeshAgent> nav;
    navigati navigationParameters;
    NavMeshPath path;
    int pathStat = PathComplete;
    int patrolMode = In_Place;
    Vec3 rPosition;
    bool rotateUpdate = false;
    Ref<SphereCollider> shCollider;
    soundingroup sounds;
    soundvolo soundsVolume;
    bool startSwitch = true;
    bool wanderingSwitch = true;

    // [SECTION] hooks
    void onStart() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // [SECTION] operations
    void GotHit(float damage);
    void Damage(float damage) { GotHit(damage); }

    // [SECTION] steps
    void StartInIdle();
    void GoIdle();
    void GoIdleFromExit();
    void GoFlee();
    void FleeAnim();
    void Wandering();
    void GoWanderAnim();
    void Hearing();
    void GoDeath();
    void GoRagdoll();
    void GoRagdollDirect();
    Sequence IdleInWandering();
    // Frame step 7: a run of IdleInWandering, or only its start replayed while a run waits.
    void startIdleInWandering();

    bool alive() const { return generalParameters.botHealth > 0; }
    float remaining() const { return nav ? nav->remainingDistance() : 0.0f; }
    bool fleesOnSight() const { return fleeMode == On_Sight || fleeMode == Both; }
    bool fleesOnHit() const { return fleeMode == On_Hit || fleeMode == Both; }

private:
    Animation* anim() const;
    AudioSource* src() const { return audio_.get(); }
    bool hitClipPlaying() const;
    void idleInWanderingStart();  // IdleInWandering's steps 1 and 2
    Ref<AudioSource> audio_;
    SequenceId idleRun_;  // the run of IdleInWandering step 7 started last
    std::vector<Collider*> found_;
    bool removalScheduled_ = false;
    ObjectRef hitfxScheduled_;
};

}  // namespace nr
