#pragma once
// A trigger volume that moves the player to a fixed spot when a "teleport"-tagged collider enters.
#include "engine/scene/Behaviour.h"
#include "player/Devices.h"

namespace nr {

class Teleport : public Behaviour {
    NR_TYPE(Teleport)
public:
    ObjectRef target;      // where the player lands (its rotation is kept)
    ObjectRef Player;
    SoundClip pickSound;
    Ref<AudioSource> audioEnter;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace nr
