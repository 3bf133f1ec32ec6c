#pragma once
// Drops a raven at the glow stick's place; Alice is gone half a second later.
#include "engine/scene/Prefab.h"
#include "level/LevelBehaviour.h"

namespace nr {

class Instante : public LevelBehaviour {
    NR_TYPE(Instante)
public:
    ObjectRef glowstickPlace;
    AssetRef<Prefab> woron;
    ObjectRef Alise;

    void onStart() override;
    Sequence Open();
};

}  // namespace nr
