#pragma once
// Releases spiders at a point, now and then (a chance of 1 in SpawnSpeed - 1 a frame), up to
// MaxSpiderAmount in its lifetime.
#include "game/GameBehaviour.h"

namespace nr {

class SpiderSpawn : public GameBehaviour {
    NR_TYPE(SpiderSpawn)
public:
    int SpiderAmount = 0;
    AssetRef<Prefab> Spider;
    ObjectRef SpawnLocation;
    int MaxSpiderAmount = 200;
    int SpawnSpeed = 20;

    void update() override;
};

}  // namespace nr
