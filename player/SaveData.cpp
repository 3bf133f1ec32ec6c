/*
 * On start, has the scene's camera save, then destroys its own object.
 */
#include "player/SaveData.h"

#include "player/CineCamera.h"

namespace nr {

NR_REGISTER(SaveData, "GameBehaviour")

void SaveData::onStart() {
    if (CineCamera* c = CineCamera::findIn(object().scene())) c->Save();
    destroy(&object());
}

}  // namespace nr
