#include "monsters/MonstrDead.h"

#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(MonstrDead, "Behaviour", NR_REQUIRED(onl), NR_REQUIRED(offl), NR_PROP("triggerEnter", triggerEnter))

void MonstrDead::onTriggerEnter(Collider& other) {
    if (triggerEnter_ || !other.object().compareTag("Monstr")) return;
    triggerEnter_ = true;
    if (required(onl, "onl")) onl->setActive(true);
    if (required(offl, "offl")) offl->setActive(false);
    destroy(&object());
}

}  // namespace nr
