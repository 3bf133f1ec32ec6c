#pragma once
// Gives the scene's camera one full battery as its object first shows, then removes itself.
#include <memory>

#include "engine/scene/Behaviour.h"
#include "player/Battery.h"

namespace nr {

class BatteryStart : public Behaviour {
    NR_TYPE(BatteryStart)
public:
    void onStart() override;
    virtual void PickUp();

protected:
    std::shared_ptr<Battery> m_battery;
    bool handedOver_ = false;
};

}  // namespace nr
