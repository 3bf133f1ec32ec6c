#include "player/Teleport.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(Teleport, "GameBehaviour", NR_REQUIRED(target), NR_REQUIRED(Player), NR_FIELD(pickSound), NR_FIELD(audioEnter))

void Teleport::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("teleport")) return;
    startSound(audioEnter, pickSound);
    if (Player && target) Player->setPosition(target->position());
}

}  // namespace nr
