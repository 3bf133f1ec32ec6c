/*
 * Pushes and spins a prop when the player is found inside the volume, with a sound if the prop has
 * an audio source. The volume is removed even when the prop is missing or has no rigid body.
 */
#include "level/ForceOBJ.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(ForceOBJ, "LevelBehaviour",
    NR_REQUIRED(OBJAction), NR_REQUIRED(OBJPref), NR_FIELD(x), NR_FIELD(y), NR_FIELD(z), NR_FIELD(x1), NR_FIELD(y1),
    NR_FIELD(z1), NR_PROP("state", flung))

void ForceOBJ::onTriggerStay(Collider& other) {
    if (!other.object().compareTag("Player") || state != 0) return;
    // Set before the push, so a further contact cannot fling the prop twice.
    state = 1;
    if (need(OBJPref)) {
        if (auto* sound = OBJPref->get<AudioSource>(); sound && need(OBJAction)) sound->playOneShot(OBJAction, 1.0f);
        if (auto* body = OBJPref->get<Rigidbody>()) {
            body->addForce({x, y, z});
            body->addTorque({x1, y1, z1});
        } else {
            reportLacking(OBJPref, *OBJPref, "no rigid body", "its push skipped");
        }
    }
    destroySelf();
}

}  // namespace nr
