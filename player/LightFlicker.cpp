#include "player/LightFlicker.h"

namespace nr {

NR_REGISTER(LightFlicker, "Lamp")

}  // namespace nr
