#pragma once
// A battery lying in a level: its PickUp (bound in scene data to a tap or a button) hands a full
// battery to the scene's camera and removes the pickup.
#include <memory>

#include "game/GameBehaviour.h"
#include "player/Battery.h"

namespace nr {

class BatteryHolder : public GameBehaviour {
    NR_TYPE(BatteryHolder)
public:
    void onStart() override;
    virtual void PickUp();

protected:
    std::shared_ptr<Battery> m_battery;
    bool handedOver_ = false;
};

}  // namespace nr
