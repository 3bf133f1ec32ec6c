#pragma once
// Creates a spider wherever the player points, one a frame while the primary button is held.
#include "game/GameBehaviour.h"

namespace nr {

class CreateSpidersOnKlick : public GameBehaviour {
    NR_TYPE(CreateSpidersOnKlick)
public:
    AssetRef<Prefab> ObjectToCreate;
    ObjectRef player;  // declared by the scene data, never used

    void update() override;
};

}  // namespace nr
