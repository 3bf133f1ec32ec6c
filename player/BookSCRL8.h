#pragma once
// The second book pickup: shows its note and board entries and unblocks the door it held shut.
#include "game/GameBehaviour.h"

namespace nr {

class BookSCRL8 : public GameBehaviour {
    NR_TYPE(BookSCRL8)
public:
    ObjectRef Book, DoorBloc, ZP, RasRUS, RasENG;
    SoundRef picapSound;
    ObjectRef PicapSaund1;  // carries the audio source

    virtual void Picap();
};

}  // namespace nr
