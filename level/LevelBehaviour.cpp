/*
 * Registers the shared base that level scripts name as their parent.
 */
#include "level/LevelBehaviour.h"

namespace nr {

NR_REGISTER_BASE(LevelBehaviour, "GameBehaviour")

}  // namespace nr
