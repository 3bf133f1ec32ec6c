#pragma once
// The defender: the player's ally. It stays or follows the player on the follow and stay keys
// (F and G unless set) while the player stands inside its command trigger; it attacks every living
// enemy that comes into its view sphere in plain sight, in melee or with projectiles, and obeys no
// keys while it fights; it takes hits, turns toward the enemy that struck it, and dies by its death
// clip or as a ragdoll. Enemies that see it fight it.
//
// Its object carries: this behaviour, an audio source and a navigation agent (added at start where
// missing), a body collider on a layer the enemies' CompanionUniqueLayer names, a sphere collider it
// adds at start as its command trigger, and two children: the model child and "_ProjectileOrigin".
//
// Scene data: {"type": "AdvancedAiDefender", "attackMode": 0,
//              "layers": {"enemyUniqueLayer": ["Enemy"], "viewObstructionLayer": ["Walls"]}}
// attackMode: 0 Melee, 1 Ranged.
//
// [INDEX] fields (declaration order) · start · frame steps · commands · attacks · hits and death
#include <vector>

#include "ai/AiRecords.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "game/GameBehaviour.h"

namespace nr {

class Animation;

class AdvancedAiDefender : public GameBehaviour {
    NR_TYPE(AdvancedAiDefender)
public:
    enum attackM { Melee = 0, Ranged = 1 };
    enum pathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

    // [SECTION] fields, in declaration order
    animpar animationParameters;
    animigroup animations;
    int attackMode = Melee;
    ObjectRef bot;
    bool canCommand = true;
    int chosenChase = 0, chosenDeath = 0, chosenFollow = 0, chosenHit = 0, chosenIdle = 0, chosenMelee = 0;
    float dist = 0;
    ObjectRef enemy;
    Vec3 enemyPos;
    bool followSwitch = false;  // true: follows the player; false: stays
    ObjectRef fx;
    geni generalParameters;
    ObjectRef hitfx;
    bool isAttacking = false;
    bool isDead = false;
    bool isExited = true;
    bool isHit = false;
    bool isIdle = false;
    lay layers;
    meattack meleeAttack;
    bool meleeAttacksSwitch = true;
    Ref<NavMeshAgent> nav;
    naviig navigationMovement;
    int pathStat = PathComplete;
    bool playedJump = false;
    ObjectRef pro;
    ObjectRef projectileOrigin;
    raattack rangedAttack;
    bool rangedAttacksSwitch = true;
    int reloadCount = 0;
    bool rotateUpdate = false;
    soundigroup sounds;
    soundparoma soundsVolume;

    // [SECTION] hooks
    void onStart() override;
    void update() override;
    void onTriggerStay(Collider& other) override;

    // [SECTION] operations
    void GotHit(float healthAmount);
    void GetEnemyPosition(Vec3 enemyPosition) { enemyPos = enemyPosition; }
    // The player's two commands, from the keys or the screen's buttons: obeyed only while the
    // player stands inside the command trigger and no fight is on.
    bool commandable() const { return alive() && canCommand && playerInside_ > 0; }
    void Follow() {
        if (commandable()) followSwitch = true;
    }
    void Stay() {
        if (commandable()) followSwitch = false;
    }

    // [SECTION] steps
    void StartInIdle();
    void GoIdle();
    void GoFollow();
    void GoChase();
    void GoMelee();
    void GoRanged();
    void GoDeath();
    void GoRagdoll();
    void GoRagdollDirect();
    Sequence MeleeDelay();
    Sequence RangedDelay();
    Sequence Reload();

    bool alive() const { return generalParameters.botHealth > 0; }
    float remaining() const { return nav ? nav->remainingDistance() : 0.0f; }

private:
    void scan();
    void engage(Object* e);
    void standDown();
    void attack();
    void follow();
    bool onLink() const { return nav && nav->isOnOffMeshLink(); }
    bool hitClipPlaying() const;
    Animation* anim() const;
    AudioSource* src() const { return audio_.get(); }

    Ref<AudioSource> audio_;
    Ref<SphereCollider> command_;
    std::vector<Collider*> found_;
    int playerInside_ = 0;  // frames since the player was last reported inside the command trigger
    bool removalScheduled_ = false;
    bool positionUnheard_ = false;  // a blow's "GetPosition" found no receiver (reported once)
    ObjectRef hitfxScheduled_;
};

}  // namespace nr
