#pragma once
// Operations bound in scene data to a tap: how a level wires a pickup or a switch without a
// script of its own.
//
//   { "type": "TapBinding", "onTapped": [ {"target": "Door", "op": "opendoor"} ] }
#include <vector>

#include "engine/scene/Behaviour.h"

namespace nr {

// Runs its bindings when the player taps this object's collider.
class TapBinding : public Behaviour {
    NR_TYPE(TapBinding)
public:
    std::vector<Binding> onTapped;

    void onTap() override;
    int taps() const { return taps_; }  // taps received, for scripts and the inspector

private:
    int taps_ = 0;
};

// Runs bindings in order on a copy, because an operation may destroy the holder or change the list.
void runBindings(const std::vector<Binding>& bindings, Object* self);

}  // namespace nr
