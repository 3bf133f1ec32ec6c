/*
 * Opens and closes one note: opening enables a collider, plays a sound and shows one of two
 * language versions; closing disables the collider and hides both.
 */
#include "player/ZapiskaLevel.h"

#include "game/SaveKeys.h"

#include "engine/core/Prefs.h"
#include "engine/physics/Physics.h"

namespace nr {

NR_REGISTER(ZapiskaLevel, "GameBehaviour",
    NR_FIELD(ZAPOBJ), NR_FIELD(ZapiskaRU), NR_FIELD(ZapiskaENG), NR_FIELD(openSound), NR_FIELD(closeSound),
    NR_FIELD(Source), NR_OP(Picap), NR_OP(closePicap))

void ZapiskaLevel::Picap() {
    switchComponents<Collider>(ZAPOBJ, true);
    playOneShot(Source, openSound, 0.6f);
    // Russian only when chosen; a language never chosen reads as English.
    bool russian = prefs().getInt(save::Language) == 1;
    // The two get opposite values, so opening again after a language change also hides the version
    // shown before.
    if (ZapiskaRU) ZapiskaRU->setActive(russian);
    if (ZapiskaENG) ZapiskaENG->setActive(!russian);
}

void ZapiskaLevel::closePicap() {
    switchComponents<Collider>(ZAPOBJ, false);
    playOneShot(Source, closeSound, 0.6f);
    if (ZapiskaRU) ZapiskaRU->setActive(false);
    if (ZapiskaENG) ZapiskaENG->setActive(false);
}

}  // namespace nr
