#include "level/CestCamera.h"

namespace nr {

NR_REGISTER(CestCamera, "LevelBehaviour")

}  // namespace nr
