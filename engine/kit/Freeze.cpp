/*
 * Showing or hiding these objects sets or clears one flag on the player's controller, looked up
 * afresh at each event. Nothing is counted: with two freezes shown, hiding one already frees the
 * player.
 */
#include "engine/kit/Freeze.h"

#include "engine/kit/FirstPersonController.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(Freeze, "Behaviour", NR_FIELD(player))
NR_REGISTER(Unfreeze, "Freeze")

Object* findPlayer(const Scene& scene) {
    if (Object* p = scene.findWithTag("Player")) return p;
    Object* hidden = nullptr;
    scene.forEachObject([&](Object& o) {
        if (!hidden && !o.isDestroyed() && o.compareTag("Player")) hidden = &o;
    });
    return hidden;
}

FirstPersonController* Freeze::controller() const {
    // An assigned player without a controller yields null; the scene's player is not tried
    // instead.
    Object* p = player.get() ? player.get() : findPlayer(object().scene());
    return p ? p->get<FirstPersonController>() : nullptr;
}

void Freeze::onEnable() {
    if (auto* c = controller()) c->Freeze();
}

void Freeze::onDisable() {
    // The scene closing hides everything; the player goes with it, so this is harmless there.
    if (auto* c = controller()) c->Unfreeze();
}

void Unfreeze::onEnable() {
    if (auto* c = controller()) c->Unfreeze();
}

}  // namespace nr
