#include "player/Zapiska.h"

#include "engine/core/Prefs.h"

namespace nr {

static constexpr const char* kNoteKeys[] = {"ZapR1", "ZapR2", "ZapR3", "ZapR4", "ZapR5", "ZapR6"};

const char* Zapiska::keyOf(int note) { return note >= 1 && note <= 6 ? kNoteKeys[note - 1] : nullptr; }

const char* Zapiska1::key() const { return kNoteKeys[0]; }
const char* Zapiska2::key() const { return kNoteKeys[1]; }
const char* Zapiska3::key() const { return kNoteKeys[2]; }
const char* Zapiska4::key() const { return kNoteKeys[3]; }
const char* Zapiska5::key() const { return kNoteKeys[4]; }
const char* Zapiska6::key() const { return kNoteKeys[5]; }

NR_REGISTER(Zapiska, "GameBehaviour",
    NR_FIELD(ZP), NR_FIELD(RasZPRU), NR_FIELD(RasZPENG), NR_FIELD(touchSound), NR_FIELD(Sound), NR_OP(Picap))
NR_REGISTER(Zapiska1, "Zapiska") NR_REGISTER(Zapiska2, "Zapiska") NR_REGISTER(Zapiska3, "Zapiska")
NR_REGISTER(Zapiska4, "Zapiska") NR_REGISTER(Zapiska5, "Zapiska") NR_REGISTER(Zapiska6, "Zapiska")

void Zapiska::Picap() {
    playOneShot(Sound, touchSound, 1);
    if (RasZPRU) RasZPRU->setActive(true);
    if (RasZPENG) RasZPENG->setActive(true);
    prefs().setInt(key(), 1);
    if (ZP) ZP->setActive(false);
}

}  // namespace nr
