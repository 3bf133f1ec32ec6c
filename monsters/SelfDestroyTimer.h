#pragma once
// Removes its own object once it has been switched on for longer than `lifetime` seconds of
// physics steps. Jump scares carry it, switched off, on the pieces that must go when they end.
#include "game/GameBehaviour.h"

namespace nr {

class SelfDestroyTimer : public GameBehaviour {
    NR_TYPE(SelfDestroyTimer)
public:
    float lifetime = 5.1f;

    void fixedUpdate() override;
    float count() const { return count_; }

private:
    float count_ = 0;
    bool fired_ = false;
};

}  // namespace nr
