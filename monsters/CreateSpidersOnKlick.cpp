/*
 * Casts a ray from the main camera through the pointer while button 0 is down and places an
 * unrotated prefab at the hit; without a camera or a hit, nothing is created.
 */
#include "monsters/CreateSpidersOnKlick.h"

#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"

namespace nr {

NR_REGISTER(CreateSpidersOnKlick, "GameBehaviour", NR_REQUIRED(ObjectToCreate), NR_FIELD(player))

void CreateSpidersOnKlick::update() {
    if (!input().button(0)) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    RaycastHit hit;
    if (Physics::raycast(cam->screenPointToRay(input().pointer()), &hit))
        instantiate(ObjectToCreate, hit.point, Quat::identity());
}

}  // namespace nr
