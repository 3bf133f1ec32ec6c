#include "monsters/SpiderSpawn.h"

#include "engine/core/Random.h"

namespace nr {

NR_REGISTER(SpiderSpawn, "GameBehaviour",
    NR_FIELD(SpiderAmount), NR_REQUIRED(Spider), NR_REQUIRED(SpawnLocation), NR_FIELD(MaxSpiderAmount),
    NR_FIELD(SpawnSpeed))

void SpiderSpawn::onStart() {
    // A spider's making (its figure's bones, its clips' binding, its asset paths) allocates; a
    // hidden one's start (size, speed, first clip) runs when it is let out, as a new one's would.
    if (!SpawnLocation || !Spider) return;  // reported by the first frame that would let one out
    Vec3 at = SpawnLocation->position();
    for (int i = SpiderAmount; i < MaxSpiderAmount && i - SpiderAmount < kReady; ++i) {
        Object* s = instantiate(Spider, at, Quat::identity());
        if (!s) break;
        s->setActive(false);
        ready_.push_back(s);
    }
}

void SpiderSpawn::update() {
    if (random().range(1, SpawnSpeed) != 1 || SpiderAmount >= MaxSpiderAmount) return;
    if (!need(SpawnLocation) || !need(Spider)) return;
    Vec3 at = SpawnLocation->position();
    Object* s = nullptr;
    while (!s && !ready_.empty()) {
        s = ready_.back().get();
        ready_.pop_back();
    }
    if (s) {
        s->setPosition(at);
        s->setRotation(Quat::identity());
        s->setActive(true);
    } else {
        instantiate(Spider, at, Quat::identity());
    }
    ++SpiderAmount;  // never counted down: one spawner's lifetime holds at most MaxSpiderAmount
}

}  // namespace nr
