/*
 * Swaps a picked-up book for what it unlocks: the sound first, then the entries appear, then the
 * door blocker and the book are hidden.
 */
#include "player/BookSCRL8.h"

namespace nr {

NR_REGISTER(BookSCRL8, "GameBehaviour",
    NR_REQUIRED(Book), NR_REQUIRED(DoorBloc), NR_REQUIRED(ZP), NR_REQUIRED(RasRUS), NR_REQUIRED(RasENG),
    NR_FIELD(picapSound), NR_FIELD(PicapSaund1), NR_OP(Picap))

void BookSCRL8::Picap() {
    playOneShot(PicapSaund1, picapSound, 1);
    for (ObjectRef* o : {&ZP, &RasRUS, &RasENG})
        if (*o) (*o)->setActive(true);
    for (ObjectRef* o : {&DoorBloc, &Book})
        if (*o) (*o)->setActive(false);
}

}  // namespace nr
