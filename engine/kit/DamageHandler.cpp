/*
 * Turns damage into one death: Damage lowers the health and calls Die at zero, whose flag blocks
 * further damage and deaths until Revive clears it and hands control back to the motor.
 */
#include "engine/kit/DamageHandler.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/kit/CharacterMotor.h"
#include "engine/kit/EventHub.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(DamageHandler, "Behaviour",
    NR_FIELD(maxHealth), NR_FIELD(deathExit), NR_FIELD(invulnerable),
    NR_PROP("health", health), NR_PROP("dead", dead),
    NR_OP(Damage), NR_OP(Die), NR_OP(Revive))

Object* DamageHandler::deathExitObject() const {
    if (Object* o = deathExit.get()) return o;
    Object* found = nullptr;
    // Inactive objects too: the carrier waits hidden until the death.
    object().scene().forEachObject([&](Object& o) {
        if (!found && !o.isDestroyed() && o.compareTag("DeathExit")) found = &o;
    });
    return found;
}

void DamageHandler::Damage(float damage) {
    // NaN fails every comparison, so the sign test alone would let it into the health.
    if (dead_ || invulnerable || !std::isfinite(damage) || damage <= 0) return;
    health_ -= damage;
    if (health_ <= 0) Die();
}

void DamageHandler::Die() {
    if (dead_) return;
    // Set first, so a listener told of the stopped run cannot start a second death.
    dead_ = true;
    health_ = 0;
    if (auto* m = object().get<CharacterMotor>()) {
        m->canControl = false;
        // A wish lasts until replaced, so an old one could resume after Revive.
        m->setMoveWish({});
    }
    // Unlike tryStop, this ignores the minimum duration and the listeners' veto.
    if (auto* run = object().get<RunActivity>()) run->stop();
    Object* exit = deathExitObject();
    if (!exit) {
        reportOnce(deathExit, "is not set and no object is tagged \"DeathExit\"");
        return;
    }
    exit->setActive(true);
}

void DamageHandler::Revive() {
    dead_ = false;
    health_ = maxHealth;
    if (auto* m = object().get<CharacterMotor>()) m->canControl = true;
}

}  // namespace nr
