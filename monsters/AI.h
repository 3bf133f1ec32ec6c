#pragma once
// The chasing monsters: idle until the player comes within `chaseRange`, then walk at the player
// over the navigation mesh with a forward push of their own, hit ("Damage" to the player) every
// `attackRepeatTime` within `attackRange` when nothing solid stands between (a wall keeps the blow
// off, as it keeps off the hound's bite), stop walking inside `dontComeCloserRange` (and lose
// their own push for good the first time), and give up beyond `giveUpRange`.
//
// Three near-identical kinds, one mechanism: the step is written once in `Chaser`, and a kind
// differs only by its row in the family table (does it turn to the player by itself, how loud is
// its hit) and, for AIZvuk, by its chase sound. AIMuvi's speed and ranges are whole numbers in the
// scene data, hence the number type of the template.
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameBehaviour.h"

namespace nr {

struct ChaserKind {
    const char* name;
    bool turnsToPlayer;  // slerps its yaw towards the player while chasing
    float hitVolume;     // what the hit sounds at, whatever its source's volume
};

template <class Num>
class Chaser : public GameBehaviour {
public:
    Num moveSpeed = 3;
    int rotationSpeed = 3;
    float attackRange = 2;
    Num chaseRange = 10;
    Num giveUpRange = 20;
    float attackRepeatTime = 1.5f;
    ObjectRef anim;
    float maximumHitPoints = 0.5f;
    AssetRef<AudioClip> attack;
    std::string idleAnim = "idle_headless";
    std::string walkAnim = "walkfowardheadless";
    std::string attackAnim = "attack1";
    int dontComeCloserRange = 4;

    void awake() override;
    void onStart() override;
    void update() override;

    bool chasing() const { return chasing_; }
    float attackTime() const { return attackTime_; }
    Object* target() const { return target_.get(); }

protected:
    virtual const ChaserKind& kind() const = 0;
    virtual void chaseStarted() {}
    virtual void gaveUp() {}

private:
    void goIdle(Animation* a);
    void agentOn(bool on);
    bool reaches(const Object& player);

    ObjectRef target_;
    bool chasing_ = false;
    float attackTime_ = 0;
    Ref<NavMeshAgent> nav_;
    std::vector<phys::RayHit> hits_;  // the blow's ray, kept: a blow allocates nothing
};

class AI : public Chaser<float> {
    NR_TYPE(AI)
protected:
    const ChaserKind& kind() const override;
};

class AIMuvi : public Chaser<int> {
    NR_TYPE(AIMuvi)
protected:
    const ChaserKind& kind() const override;
};

class AIZvuk : public Chaser<float> {
    NR_TYPE(AIZvuk)
public:
    AssetRef<AudioClip> ASound;
    Ref<AudioSource> SaundLevel;

protected:
    const ChaserKind& kind() const override;
    void chaseStarted() override;
    void gaveUp() override;
};

}  // namespace nr
