#pragma once
// The companion: stays where it is or follows the player on the follow and stay keys while the
// player is within command range; never attacks; takes hits (it does not turn to its attacker,
// and has no "GetEnemyPosition", so an enemy's blow only hurts it) and dies by its death clip or
// as a ragdoll. Enemies that see it fight it.
//
// Its object carries: this behaviour, an audio source and a navigation agent (added at start where
// missing), a body collider on a layer the enemies' CompanionUniqueLayer names, and its model child
// (the first child). Its animation set holds single clips, not lists.
//
// Scene data: {"type": "AdvancedAiCompanion", "navigationMovement": {"commandRange": 10},
//              "animations": {"idleAnim": "humanoid#Idle", "followAnim": "humanoid#Walk"}}
//
// [INDEX] fields (declaration order) · start · frame steps · steps · hits and death
#include "ai/AiRecords.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/Navigation.h"
#include "game/GameBehaviour.h"

namespace nr {

class Animation;

class AdvancedAiCompanion : public GameBehaviour {
    NR_TYPE(AdvancedAiCompanion)
public:
    // [SECTION] fields, in declaration order
    animparam animationParameters;
    animsgroup animations;
    ObjectRef bot;
    bool followSwitch = true;  // true: stays where it is; false: follows the player
    gener generalParameters;
    ObjectRef hitfx;
    bool isDead = false;
    bool isHit = false;
    Ref<NavMeshAgent> nav;
    navigM navigationMovement;
    bool playedJump = false;
    soundsgroup sounds;
    soundvalo soundsVolume;

    // [SECTION] hooks
    void onStart() override;
    void update() override;

    // [SECTION] operations
    void GotHit(float healthAmount);
    // The player's two commands, from the keys or the screen's buttons: obeyed within command range.
    bool commandable() const;
    void Follow();
    void Stay();

    // [SECTION] steps
    void GoIdle();
    void GoFollow();
    void GoDeath();
    void GoRagdoll();
    void GoRagdollDirect();

    bool alive() const { return generalParameters.botHealth > 0; }
    float remaining() const { return nav ? nav->remainingDistance() : 0.0f; }

private:
    Animation* anim() const;
    AudioSource* src() const { return audio_.get(); }
    Ref<AudioSource> audio_;
    bool removalScheduled_ = false;
    ObjectRef hitfxScheduled_;
};

}  // namespace nr
