#pragma once
// Releases spiders at a point, now and then (a chance of 1 in SpawnSpeed - 1 a frame), up to
// MaxSpiderAmount in its lifetime. Its spiders are made hidden when it wakes and shown as they
// come out.
#include <vector>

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

    void onStart() override;
    void update() override;

private:
    // Made when the nest wakes, hidden, and let out one at a time: letting a spider out shows it
    // (no allocation in that frame); a nest keeps at most kReady ready, more are made as let out.
    static constexpr int kReady = 64;
    std::vector<ObjectRef> ready_;
};

}  // namespace nr
