/*
 * Registers the fader's shared state with its three fields.
 */
#include "game/ScreenFade.h"

namespace nr {

NR_REGISTER_SHARED(ScreenFade, NR_SHARED_FIELD(alpha), NR_SHARED_FIELD(fadeDir), NR_SHARED_FIELD(fadeSpeed))

}  // namespace nr
