#include "level/PCQestLevel3.h"

namespace nr {

NR_REGISTER(PCQestLevel3, "LevelBehaviour")

}  // namespace nr
