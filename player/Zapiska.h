#pragma once
// The six collectable notes. Picking one up removes it from the level, shows its entry on the
// investigation page in both languages and remembers the find under its key ("ZapR1" .. "ZapR6"),
// so the entry comes back on the board of later levels. One family: a row per note, each a class
// name the scene data uses.
#include "game/GameBehaviour.h"

namespace nr {

// Which note a kind ("Zapiska3") is.
struct NoteRow {
    int note;  // 1..6
};

class Zapiska : public GameBehaviour {
    NR_TYPE(Zapiska)
public:
    ObjectRef ZP;        // the note lying in the level
    ObjectRef RasZPRU;   // its entry on the investigation page, Russian
    ObjectRef RasZPENG;  // the same entry, English
    SoundRef touchSound;
    Ref<AudioSource> Sound;

    void Picap();
    int note() const { return familyRow<NoteRow>().note; }
};

}  // namespace nr
