#pragma once
// The player's running budget: running spends it, anything else refills it, a run may only begin
// with RunThreshold seconds left, and an empty budget cuts the run off with a short blur and an
// exhausted breath.
#include "engine/kit/EventHub.h"
#include "game/GameBehaviour.h"

namespace nr {

class StaminaRun : public GameBehaviour, public ActivityListener {
    NR_TYPE(StaminaRun)
public:
    ObjectRef PlayerCamera;   // carries the blur switched on at exhaustion
    Ref<AudioSource> SaundEffect;  // plays the exhaustion sound
    SoundRef Zvuk;           // the exhaustion sound
    float RunningTime = 10;   // the full budget, seconds
    float RestRate = 1;       // budget regained per second of rest; also the blur's seconds
    float RunThreshold = 2;   // budget needed to start a run

    Ref<EventHub> Player;
    float availableRunTime = 0;

    bool CanStart_Run() const { return availableRunTime >= RunThreshold; }
    virtual Sequence TestCoroutine();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    bool canStart(const Activity& a) override;

    // One physics step of the budget; true when this step exhausted it.
    bool spend(bool running, float dt);
    float budget() const { return availableRunTime; }
    bool canRun() const { return CanStart_Run(); }

private:
    void exhausted();
};

}  // namespace nr
