#include "player/BatteryStart.h"

#include "player/CineCamera.h"

namespace nr {

NR_REGISTER(BatteryStart, "Behaviour", NR_OP(PickUp))

void BatteryStart::onStart() {
    m_battery = std::make_shared<Battery>();
    PickUp();
}

void BatteryStart::PickUp() {
    CineCamera* camera = CineCamera::Instance();
    if (!camera) return;
    // A second press before the pickup is gone (it goes at the end of the frame) gives nothing more.
    if (handedOver_) return;
    if (!m_battery) m_battery = std::make_shared<Battery>();
    camera->AddBattery(m_battery);
    handedOver_ = true;
    destroy(&object());
}

}  // namespace nr
