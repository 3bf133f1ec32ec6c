#pragma once
// The six collectable notes. Picking one up removes it from the level, shows its entry on the
// investigation page in both languages and remembers the find under its key ("ZapR1" .. "ZapR6"),
// so the entry comes back on the board of later levels. One implementation; each note keeps its
// own class name for the scene data.
#include "game/GameBehaviour.h"

namespace nr {

class Zapiska : public GameBehaviour {
    NR_TYPE(Zapiska)
public:
    ObjectRef ZP;        // the note lying in the level
    ObjectRef RasZPRU;   // its entry on the investigation page, Russian
    ObjectRef RasZPENG;  // the same entry, English
    SoundRef touchSound;
    Ref<AudioSource> Sound;

    virtual void Picap();
    // The preference key of the note ("ZapR3" for the third).
    virtual const char* key() const = 0;
    static const char* keyOf(int note);  // 1..6; null outside
};

#define NR_ZAPISKA(Name)                              \
    class Name : public Zapiska {                     \
        NR_TYPE(Name)                                 \
    public:                                           \
        const char* key() const override;             \
    };
NR_ZAPISKA(Zapiska1) NR_ZAPISKA(Zapiska2) NR_ZAPISKA(Zapiska3)
NR_ZAPISKA(Zapiska4) NR_ZAPISKA(Zapiska5) NR_ZAPISKA(Zapiska6)
#undef NR_ZAPISKA

}  // namespace nr
