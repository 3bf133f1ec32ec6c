#include "level/DoorLevel5.h"

namespace nr {

NR_REGISTER(DoorLevel5, "LevelBehaviour")

}  // namespace nr
