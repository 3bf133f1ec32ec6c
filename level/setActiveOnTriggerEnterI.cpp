/*
 * Applies one setting, active, to a whole list when a collider tagged Player enters; destroySelf
 * comes after the loop, once the list is done.
 */
#include "level/setActiveOnTriggerEnterI.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(setActiveOnTriggerEnterI, "LevelBehaviour", NR_FIELD(objectsToSet), NR_FIELD(active), NR_FIELD(selfDestroy))

void setActiveOnTriggerEnterI::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    for (const ObjectRef& o : objectsToSet) setShown(o, active);
    if (selfDestroy) destroySelf();
}

}  // namespace nr
