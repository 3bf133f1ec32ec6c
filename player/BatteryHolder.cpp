#include "player/BatteryHolder.h"

#include "player/CineCamera.h"

namespace nr {

NR_REGISTER(BatteryHolder, "GameBehaviour", NR_OP(PickUp))

void BatteryHolder::onStart() { m_battery = std::make_shared<Battery>(); }

void BatteryHolder::PickUp() {
    CineCamera* camera = CineCamera::Instance();
    // Without a camera the battery stays where it lies.
    if (!camera) return;
    // A second press before the pickup is gone (it goes at the end of the frame) gives nothing more.
    if (handedOver_) return;
    if (!m_battery) m_battery = std::make_shared<Battery>();
    camera->AddBattery(m_battery);
    handedOver_ = true;
    destroy(&object());
}

}  // namespace nr
