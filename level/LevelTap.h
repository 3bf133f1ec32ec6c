#pragma once
// Scene-data glue for the level scripts: LevelTap runs its bindings when the player taps this
// object's collider (a door's `opendoor`, a pickup's `Picap`); LevelTrigger runs its bindings
// when a collider with the given tag enters this object's trigger volume. A binding without a
// target runs on this object. Operations take no argument unless the binding gives one.
#include <string>
#include <vector>

#include "level/LevelKit.h"

namespace nr {

class LevelTap : public LevelBehaviour {
    NR_TYPE(LevelTap)
public:
    std::vector<Binding> bindings;

    void onTap() override;
    int taps() const { return taps_; }

private:
    int taps_ = 0;
};

class LevelTrigger : public LevelBehaviour {
    NR_TYPE(LevelTrigger)
public:
    std::vector<Binding> onEnter;
    std::string tag = "Player";   // "" lets every collider in
    bool once = false;            // fire on the first entry only

    void onTriggerEnter(Collider& other) override;
    int fired() const { return fired_; }

private:
    int fired_ = 0;
};

}  // namespace nr
