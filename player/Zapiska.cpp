/*
 * Picking up a note plays its sound, shows its entries, stores the find and hides the note.
 */
#include "player/Zapiska.h"

#include "engine/core/Prefs.h"
#include "game/SaveKeys.h"

namespace nr {

NR_REGISTER_BASE(Zapiska, "GameBehaviour",
    NR_FIELD(ZP), NR_FIELD(RasZPRU), NR_FIELD(RasZPENG), NR_FIELD(touchSound), NR_FIELD(Sound), NR_OP(Picap))
NR_FAMILY(Zapiska, NoteRow,
    {"Zapiska1", {1}}, {"Zapiska2", {2}}, {"Zapiska3", {3}},
    {"Zapiska4", {4}}, {"Zapiska5", {5}}, {"Zapiska6", {6}})

void Zapiska::Picap() {
    playOneShot(Sound, touchSound, 1);
    if (RasZPRU) RasZPRU->setActive(true);
    if (RasZPENG) RasZPENG->setActive(true);
    // The investigation board reveals entry n only when this key reads exactly 1.
    prefs().setInt(*noteKey(note()), 1);
    if (ZP) ZP->setActive(false);
}

}  // namespace nr
