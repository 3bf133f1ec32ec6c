#pragma once
// The player's damage handling: receives the "Damage" message (a float) on the player's object.
// Health falls by the damage; at 0 the player dies: the motor stops taking control, a run stops,
// and the level's death exit is shown.
//
// The death exit is the inactive object that carries the level's death-exit behaviour. A level
// names it with the `deathExit` field (a prefab override on its player instance), or, leaving the
// field unset, by tagging the object "DeathExit". Showing it runs its start-of-scene step, which
// darkens the screen and loads the game-over scene.
#include "engine/scene/Behaviour.h"

namespace nr {

class DamageHandler : public Behaviour {
    NR_TYPE(DamageHandler)
public:
    float maxHealth = 1;  // what the player starts with; a monster's blow takes 0.5
    ObjectRef deathExit;
    bool invulnerable = false;

    float health() const { return health_; }
    bool dead() const { return dead_; }
    Object* deathExitObject() const;  // the field, else the first object tagged "DeathExit"

    // Messages. Non-finite or non-positive damage does nothing.
    void Damage(float damage);
    void Die();
    // Back to full health (a respawn; the death exit is not taken back).
    void Revive();

    void awake() override { health_ = maxHealth; }

private:
    float health_ = 1;
    bool dead_ = false;
};

}  // namespace nr
