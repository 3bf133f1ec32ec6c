#pragma once
// The enemy: idles, wanders or walks a waypoint circuit while the player is inside its perception
// trigger; sees the player in a view sphere ahead of it when no wall is in between, alerts the
// enemies around it, chases and strikes in melee or shoots; a smart one searches where the player
// was; it hears the player's sounds, takes hits, can retreat when badly hurt, fights defenders and
// companions it sees, and dies by its death clip or as a ragdoll.
//
// Its object carries: this behaviour, an audio source, a sphere collider (the perception trigger)
// and a navigation agent (added at start where missing), usually a body collider for hits, and two
// children: the model child with its clip player, and "_ProjectileOrigin".
//
// Scene data: the nine settings groups (ai/AiRecords.h) nested or flat, e.g.
//   {"type": "AdvancedAiEnemy", "patrolMode": 2, "attackMode": 0,
//    "layers": {"targetUniqueLayer": ["Player"], "viewObstructionLayer": ["Walls"]},
//    "navigationRanges": {"goIdleRadius": 15}, "animations": {"idleAnim": ["ai_idle"]}}
// attackMode: 0 Melee, 1 Ranged, 2 Melee_Ranged; intelligenceMode: 0 Stupid, 1 Smart;
// patrolMode: 0 In_Place, 1 Dynamic_Wandering, 2 Waypoints.
//
// [INDEX] fields (declaration order) · start · frame steps · perception · movement · attacks ·
// hits · companion fight · retreat · death · waypoint editing
#include <string>
#include <vector>

#include "ai/AiRecords.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "game/GameBehaviour.h"

namespace nr {

class Animation;

class AdvancedAiEnemy : public GameBehaviour {
    NR_TYPE(AdvancedAiEnemy)
public:
    enum attackM { Melee = 0, Ranged = 1, Melee_Ranged = 2 };
    enum intelMode { Stupid = 0, Smart = 1 };
    enum patmode { In_Place = 0, Dynamic_Wandering = 1, Waypoints = 2 };

    // [SECTION] fields, in declaration order
    bool alerted = false;
    animpara animationParameters;
    animgroup animations;
    int attackMode = Melee;
    std::vector<Ref<AudioSource>> audioC;
    Ref<AudioSource> audioS;
    ObjectRef bot;
    bool canMesure = false;
    bool cancheck = false;
    int chosenChase = 0, chosenDie = 0, chosenHit = 0, chosenMelee = 0, chosenWander = 0;
    float comHealth = 0;
    ObjectRef companionGo;
    Vec3 dPositionn;
    float dist = 0, dist2 = 0;
    std::vector<Ref<AdvancedAiEnemy>> enemies;
    ObjectRef fx;
    general generalParameters;
    bool goCompanion = false;
    bool gosearch = false;
    ObjectRef hitfx;
    int intelligenceMode = Stupid;
    bool isDead = false;
    bool isDetected = true;
    bool isExited = true;
    bool isHit = false;
    bool isIdle = false;
    bool isretreat = false;
    Vec3 lastTargetPos;
    Vec3 latestPos;
    ObjectRef latestWp;
    layergroup layers;
    Color linesColor = Color::white();
    bool mainTarget = true;
    meleeA meleeAttack;
    bool meleeAttacksSwitch = true;
    Ref<NavMeshAgent> nav;
    navmov navigationRanges;
    bool onetimecheck = true;
    NavMeshPath path;
    int pathStat = 0;
    int patrolMode = In_Place;
    bool played = false;
    bool playedJump = false;
    std::string previous;
    ObjectRef pro;
    ObjectRef projectileOrigin;
    Vec3 rPosition;
    rangedA rangedAttack;
    bool rangedAttacksSwitch = true;
    int reloadCount = 0;
    bool rotateUpdate = false;
    bool rotateUpdateFromDefender = false;
    Ref<SphereCollider> shCollider;
    bool showHide = true;
    soundgroup sounds;
    soundpara soundsVolume;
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
    void GotHitFromDefender(float healthAmount);
    void GetPosition(Vec3 dPosition) { dPositionn = dPosition; }

    // Waypoint editing, from scene data, scripts and the designer's tools.
    void AddWay();
    void DeleteWP();
    void IniWP();
    void ShowHide();
    void ChangeName();

    // [SECTION] steps (public so the other AI kinds and tests can name them)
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
    Sequence MeleeDelay();
    Sequence RangedDelay();
    Sequence Reload();

    bool alive() const { return generalParameters.botHealth > 0; }
    float remaining() const;  // r: the agent's remaining distance (0 without an agent)
    bool showHideProp() const { return showHide; }
    int enemyCount() const { return int(enemies.size()); }

    // The two outcomes of a view test.
    void targetHidden();
    void targetSeen();

private:
    void engage(Object* opponent);
    void approach(Object* opponent);
    void offMeshStep();
    void companionStep();
    void dropCompanion();
    void effectCleanup();
    void hitEffect();
    bool hitClipPlaying() const;
    bool meleeClipPlaying() const;
    bool onLink() const;
    Object* opponent() const;
    AudioSource* src() const { return audio_.get(); }
    NavMeshAgent* agent() const { return nav.get(); }
    Animation* anim() const;

    Ref<AudioSource> audio_;
    std::vector<Collider*> found_;  // view-sphere results, reused every step
    bool removalScheduled_ = false;
    ObjectRef hitfxScheduled_;
    bool waypointsWarned_ = false;
};

}  // namespace nr
