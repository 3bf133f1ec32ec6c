#pragma once
// A trigger volume that moves the player to a fixed spot when a "teleport"-tagged collider enters.
#include "game/GameBehaviour.h"

namespace nr {

class Teleport : public GameBehaviour {
    NR_TYPE(Teleport)
public:
    ObjectRef target;      // where the player lands (its rotation is kept)
    ObjectRef Player;
    SoundRef pickSound;
    Ref<AudioSource> audioEnter;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace nr
