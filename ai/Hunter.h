#pragma once
// The hunter: the body of every AI that hunts the player (the enemy and the aggressive NPC). It
// idles, wanders or walks a waypoint circuit while the player is inside its perception trigger;
// sees the player in a view sphere ahead of it when no wall is in between, alerts those around it,
// chases and strikes in melee or shoots; a smart one searches where the player was; it hears the
// player's sounds, takes hits, can retreat when badly hurt and dies by its death clip or as a ragdoll.
//
// A kind is a class deriving from Hunter<Kind, Rules>: `Rules` names its nine records and the
// constants in which it differs (EnemyRules and AggressiveRules below, side by side); the kind's
// own class adds its own fields and the hooks the steps call (`gatherOthers`, `alertOthersOnSight`,
// `alertOthersOnHit`, `hasOthers`, `layerWarnings`, `opponent`, `navRecord`, and for a kind that
// fights allies the companion steps). Everything else is here, once.
//
// Its object carries: the behaviour, an audio source, a sphere collider (the perception trigger)
// and a navigation agent (added at start where missing), usually a body collider for hits, and two
// children: the model child with its clip player, and "_ProjectileOrigin".
//
// [INDEX] rules · fields · hooks · steps · private
#include <string>
#include <vector>

#include "ai/AiRecords.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "game/GameBehaviour.h"

namespace nr {

class Animation;

namespace ai {

// [SECTION] rules: what one hunting kind does differently
struct HuntRules {
    bool peacefulPhase = false;       // starts peaceful (isNpc) and ignores the player until provoked
    bool fightsAllies = false;        // scans for defenders and companions and fights them
    float meleeReach = 2;             // a blow starts within meleeReach x arrivalDistance
    bool stopAfterTurn = true;        // turning to the target ends by stopping the agent
    bool sightRestartsCircuit = true; // a sighting sends the circuit back to waypoint 0
    bool patrolResumes = true;        // walking to a waypoint resumes a stopped agent
    bool idleOnLinkToo = false;       // going idle stops the agent on an off-mesh link too
    bool idleKeepsHitAndShot = false; // going idle does not cut a hit or shot clip short
    bool wanderClearsIdle = false;
    bool clipLessMeleeFullVolume = false;
    bool shotStopsAnyChase = false;   // a shot stops the chase clip even when it is not playing
    bool deathMessages = true;
    bool deathToDefaultLayer = true;
    float ragdollBlend = -1;          // < 0: the death clip's deathBlendingTime
    const char* addWayLog = "";       // logged by AddWay outside Waypoints mode
};

// Side by side: the enemy and the aggressive NPC.
struct EnemyRules {
    using Anims = animgroup;
    using AnimParams = animpara;
    using Sounds = soundgroup;
    using Volumes = soundpara;
    using Layers = layergroup;
    using Ranges = navmov;
    using Melee = meleeA;
    using Ranged = rangedA;
    using General = general;
    static constexpr HuntRules rules{
        .peacefulPhase = false,
        .fightsAllies = true,
        .meleeReach = 2,
        .stopAfterTurn = true,
        .sightRestartsCircuit = true,
        .patrolResumes = true,
        .idleOnLinkToo = false,
        .idleKeepsHitAndShot = false,
        .wanderClearsIdle = false,
        .clipLessMeleeFullVolume = false,
        .shotStopsAnyChase = false,
        .deathMessages = true,
        .deathToDefaultLayer = true,
        .ragdollBlend = -1,
        .addWayLog = "You have to be in Static_Waypoints mode first!",
    };
};

struct AggressiveRules {
    using Anims = animogroup;
    using AnimParams = animparamo;
    using Sounds = songroup;
    using Volumes = soundvol;
    using Layers = laye;
    using Ranges = navigmovi;
    using Melee = meleee;
    using Ranged = rang;
    using General = genpara;
    static constexpr HuntRules rules{
        .peacefulPhase = true,
        .fightsAllies = false,
        .meleeReach = 3,
        .stopAfterTurn = false,
        .sightRestartsCircuit = false,
        .patrolResumes = false,
        .idleOnLinkToo = true,
        .idleKeepsHitAndShot = true,
        .wanderClearsIdle = true,
        .clipLessMeleeFullVolume = true,
        .shotStopsAnyChase = true,
        .deathMessages = false,
        .deathToDefaultLayer = false,
        .ragdollBlend = 0.3f,
        .addWayLog = "You have to be in Waypoints mode first!",
    };
};

// Alerting those around: every other AI of the list within `reach` of `me`, in the list's order
// (an alert may run the other AI's code, so the size is read each time).
template <class List, class Alert>
void alertNear(const List& list, const Component* self, Vec3 me, float reach, Alert alert) {
    for (size_t i = 0; i < list.size(); ++i) {
        auto* o = list[i].get();
        if (!o || o == self) continue;
        if (distance(me, o->object().position()) <= reach) alert(*o);
    }
}

// The alert sound's volume: the two kinds spell the field differently.
inline float alertVolume(const soundpara& v) { return v.alertVolume; }
inline float alertVolume(const soundvol& v) { return v.AlertVolume; }
inline float wanderAnimSpeed(const animpara& p) { return p.wanderAnimSpeed; }
inline float wanderAnimSpeed(const animparamo& p) { return p.wanderingAnimSpeed; }

template <class Kind, class R> class Hunter : public GameBehaviour {
public:
    using Anims = typename R::Anims;
    using AnimParams = typename R::AnimParams;
    using Sounds = typename R::Sounds;
    using Volumes = typename R::Volumes;
    using Layers = typename R::Layers;
    using Ranges = typename R::Ranges;
    using MeleeRec = typename R::Melee;
    using RangedRec = typename R::Ranged;
    using General = typename R::General;
    static constexpr HuntRules rules = R::rules;

    // The enumerations' values (each kind names them in its own class too).
    enum : int { kMelee = 0, kRanged = 1, kMeleeRanged = 2 };
    enum : int { kStupid = 0, kSmart = 1 };
    enum : int { kInPlace = 0, kDynamicWandering = 1, kWaypoints = 2 };

    // [SECTION] fields (each kind registers them in its own declaration order)
    bool alerted = false;
    AnimParams animationParameters;
    Anims animations;
    int attackMode = kMelee;
    std::vector<Ref<AudioSource>> audioC;
    Ref<AudioSource> audioS;
    ObjectRef bot;
    bool canMesure = false;
    bool cancheck = false;
    int chosenChase = 0, chosenDie = 0, chosenHit = 0, chosenMelee = 0, chosenWander = 0;
    float dist = 0;
    ObjectRef fx;
    General generalParameters;
    bool gosearch = false;
    ObjectRef hitfx;
    int intelligenceMode = kStupid;
    bool isDead = false;
    bool isDetected = true;
    bool isExited = true;
    bool isHit = false;
    bool isIdle = false;
    bool isretreat = false;
    Vec3 lastTargetPos;
    Vec3 latestPos;
    ObjectRef latestWp;
    Layers layers;
    Color linesColor = Color::white();
    MeleeRec meleeAttack;
    bool meleeAttacksSwitch = true;
    Ref<NavMeshAgent> nav;
    bool onetimecheck = true;
    NavMeshPath path;
    int pathStat = 0;
    int patrolMode = kInPlace;
    bool played = false;
    bool playedJump = false;
    std::string previous;
    ObjectRef pro;
    ObjectRef projectileOrigin;
    Vec3 rPosition;
    RangedRec rangedAttack;
    bool rangedAttacksSwitch = true;
    int reloadCount = 0;
    bool rotateUpdate = false;
    Ref<SphereCollider> shCollider;
    bool showHide = true;
    Sounds sounds;
    Volumes soundsVolume;
    bool startSwitch = true;
    bool wanderingSwitch = true;
    std::vector<ObjectRef> wayPoints = std::vector<ObjectRef>(1);
    int waypointCount = 0;
    bool waypointSwitch = true;
    std::string waypointsGroup = "WP_Group1";
    std::vector<ObjectRef> wptransforms;

    // [SECTION] hooks
    void onStart() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // [SECTION] operations (messages and calls by other AIs)
    void AlertOnSight();
    void AlertOnHit(Object* hitenemy);
    void GotHit(float healthAmount);
    void Damage(float hp) { GotHit(hp); }

    // Waypoint editing, from scene data, scripts and the designer's tools.
    void AddWay();
    void DeleteWP();
    void IniWP();
    void ShowHide();
    void ChangeName();

    // [SECTION] steps (public so tests can name them)
    void StartInIdle();
    void GoIdle();
    void GoIdleFromExit();
    void Wandering();
    void PatrolWayPoint();
    void GoWanderAnim();
    void Hearing();
    void GoSearch();
    void GoChase();
    void GoMelee();
    void GoRanged();
    void GoRetreat();
    void RetreatAnim();
    void GoWounded();
    void GoDeath();
    void GoRagdoll();
    void GoRagdollDirect();
    Sequence IdleInWandering();
    // Frame steps 5 and 12: a run of IdleInWandering, or only its start replayed while a run waits.
    void startIdleInWandering();
    Sequence MeleeDelay();
    Sequence RangedDelay();
    Sequence Reload();

    bool alive() const { return generalParameters.botHealth > 0; }
    float remaining() const;  // r: the agent's remaining distance (0 without an agent)
    bool showHideProp() const { return showHide; }

    // The two outcomes of a view test.
    void targetHidden();
    void targetSeen();

protected:
    Kind& kind() { return static_cast<Kind&>(*this); }
    const Kind& kind() const { return static_cast<const Kind&>(*this); }
    Ranges& ranges() { return kind().navRecord(); }
    const Ranges& ranges() const { return kind().navRecord(); }

    void engage(Object* opponent);
    void approach(Object* opponent);
    void patrol();
    void offMeshStep();
    void effectCleanup();
    void hitEffect();
    bool hitClipPlaying() const;
    bool meleeClipPlaying() const;
    bool onLink() const;
    AudioSource* src() const { return audio_.get(); }
    NavMeshAgent* agent() const { return nav.get(); }
    Animation* anim() const;
    void idleInWanderingStart();  // IdleInWandering's steps 1 and 2

    Ref<AudioSource> audio_;
    SequenceId idleRun_;  // the run of IdleInWandering this behaviour's steps started last
    std::vector<Collider*> found_;  // view-sphere results, reused every step
    bool removalScheduled_ = false;
    ObjectRef hitfxScheduled_;
    bool waypointsWarned_ = false;
};

}  // namespace ai
}  // namespace nr
