#pragma once
// The body in the room: touching it gives the key, opens both closed doors, files the notes and
// the investigation entry, and 2 s later the note itself.
#include "engine/audio/AudioSource.h"
#include "level/LevelBehaviour.h"

namespace nr {

class QestTrup : public LevelBehaviour {
    NR_TYPE(QestTrup)
public:
    ObjectRef PicapSwich;
    ObjectRef Key;
    ObjectRef DoorClosr;
    ObjectRef DoorClosr2;
    ObjectRef Zametka;
    ObjectRef ZapisRU;
    ObjectRef ZapisENG;
    ObjectRef RasRU;
    ObjectRef RasENG;
    ObjectRef TrigerOBJ;
    SoundRef touchSound;
    Ref<AudioSource> Sound;

    void Picap();
    Sequence ZP1();
};

}  // namespace nr
