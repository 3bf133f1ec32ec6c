#include "player/Teleport.h"

#include "engine/kit/CharacterMotor.h"
#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(Teleport, "GameBehaviour", NR_REQUIRED(target), NR_REQUIRED(Player), NR_FIELD(pickSound), NR_FIELD(audioEnter))

void Teleport::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("teleport")) return;
    startSound(audioEnter, pickSound);
    if (!Player || !target) return;
    // A walking player is moved by its motor: moved under it, he would keep the speed and the
    // airborne state he had and slide on from where he lands.
    if (auto* motor = Player->get<CharacterMotor>())
        motor->teleport(target->position());
    else
        Player->setPosition(target->position());
}

}  // namespace nr
