#include "player/ClearData.h"

#include "player/CineCamera.h"

namespace nr {

NR_REGISTER(ClearData, "GameBehaviour")

void ClearData::awake() {
    // The camera may come later in scene order and not be registered yet, so look in the scene.
    if (CineCamera* c = CineCamera::findIn(object().scene())) c->ClearSave();
    destroy(&object());
}

}  // namespace nr
