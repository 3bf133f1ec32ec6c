#pragma once
// Gives the scene's camera one full battery as its object first shows, then removes itself: a
// battery pickup that picks itself up.
#include "player/BatteryHolder.h"

namespace nr {

class BatteryStart : public BatteryHolder {
    NR_TYPE(BatteryStart)
public:
    void onStart() override;
};

}  // namespace nr
