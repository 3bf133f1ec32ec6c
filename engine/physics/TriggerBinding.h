#pragma once
// Operations bound in scene data to a trigger volume: a scare, a caption or a door that reacts
// when the player walks in.
//
//   { "type": "TriggerBinding", "tag": "Player", "once": true,
//     "onEnter": [ {"target": "Scare", "op": "Show"} ] }
#include <string>
#include <vector>

#include "engine/scene/Bindings.h"

namespace nr {

class Collider;

// Runs its bindings when a collider whose object bears `tag` (any, when empty) enters or leaves
// this object's trigger volume; `once` lets each list run a single time.
class TriggerBinding : public Behaviour {
    NR_TYPE(TriggerBinding)
public:
    std::string tag = "Player";
    bool once = false;
    std::vector<Binding> onEnter;
    std::vector<Binding> onExit;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    int fired() const { return fired_; }  // times the enter list ran

private:
    bool matches(Collider& other) const;
    int fired_ = 0;
    bool exited_ = false;
};

}  // namespace nr
