#pragma once
// The hound: patrols its waypoints, chases whoever the sensing volume finds, bites at close range,
// flees when badly hurt, regains its health at a distance and dies when it is gone. The state
// machine runs once a frame; the sensing runs every physics step, from the trigger volume on the
// hound's own object. Bites only tell the animation ("bite"), the log and the hound's children
// ("Bite"); whatever hurts the player listens to that (HoundJaws).
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/nav/Navigation.h"
#include "game/GameBehaviour.h"

namespace nr {

class Infernal_Dog_AI : public GameBehaviour {
    NR_TYPE(Infernal_Dog_AI)
public:
    enum class State { Patrolling = 0, Chase = 1, Attack = 2, Escape = 3, Regenerate = 4, Death = 5 };

    float patrolSpeed = 2;
    float chaseSpeed = 5;
    float attackDistance = 4;
    int minHealthToEscape = 25;
    float distanceToEscape = 10;
    float attackWaitTime = 3;
    float chaseWaitTime = 1;
    float patrolWaitTime = 1;
    float damageWaitTime = 0.3f;
    std::vector<ObjectRef> patrolWayPoints;
    float Health = 100;

    void onStart() override;
    void update() override;
    void onTriggerStay(Collider& other) override;

    // A hit, reached by the message "GetDamage" with the damage.
    void GetDamage(int Damage);
    Sequence StopAndResume();

    State state() const { return state_; }
    int stateCode() const { return int(state_); }
    float chaseTimer() const { return chaseTimer_; }
    float patrolTimer() const { return patrolTimer_; }
    float attackTimer() const { return attackTimer_; }
    int wayPointIndex() const { return wayPointIndex_; }
    Object* player() const { return player_.get(); }

private:
    void Patrolling(float dt);
    void Chase();
    void Attack(float dt);
    void Escape();
    void Regenerate(float dt);
    void bite();
    void Death();

    Ref<NavMeshAgent> nav_;
    ObjectRef player_;
    Ref<Animator> anim_;
    float chaseTimer_ = 0;
    float patrolTimer_ = 0;
    float attackTimer_ = 0;
    int wayPointIndex_ = 0;
    State state_ = State::Patrolling;
    std::vector<ObjectRef> biteListeners_;
};

}  // namespace nr
