#pragma once
// A note read on the spot: tapping it opens it in the player's language; its close control puts it
// away again.
#include "game/GameBehaviour.h"

namespace nr {

class ZapiskaLevel : public GameBehaviour {
    NR_TYPE(ZapiskaLevel)
public:
    ObjectRef ZAPOBJ;      // carries the collider of the open note (its close control)
    ObjectRef ZapiskaRU;   // the open note, Russian
    ObjectRef ZapiskaENG;  // the open note, English
    SoundRef openSound, closeSound;
    Ref<AudioSource> Source;

    virtual void Picap();
    virtual void closePicap();
};

}  // namespace nr
