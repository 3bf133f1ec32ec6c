#include "monsters/SpiderSpawn.h"

#include "engine/core/Random.h"

namespace nr {

NR_REGISTER(SpiderSpawn, "GameBehaviour",
    NR_FIELD(SpiderAmount), NR_REQUIRED(Spider), NR_REQUIRED(SpawnLocation), NR_FIELD(MaxSpiderAmount),
    NR_FIELD(SpawnSpeed))

void SpiderSpawn::update() {
    if (random().range(1, SpawnSpeed) != 1 || SpiderAmount >= MaxSpiderAmount) return;
    if (!need(SpawnLocation) || !need(Spider)) return;
    instantiate(Spider, SpawnLocation->position(), Quat::identity());
    ++SpiderAmount;  // never counted down: one spawner's lifetime holds at most MaxSpiderAmount
}

}  // namespace nr
